#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace velmora {

// Compact JSON whose bytes are fixed, so that a digest over it is the same on
// every device: no whitespace, object keys in their stored order, and in
// strings only '"', '\\' and characters below U+0020 escaped (\b \t \n \f \r,
// the rest as \u00xx in lowercase hex); everything else, non-ASCII included,
// is copied as UTF-8. Numbers, booleans and null are written as nlohmann does.
std::string canonicalJson(const nlohmann::ordered_json& value);

} // namespace velmora
