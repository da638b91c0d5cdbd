#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace velmora {

// Base64url text to bytes; missing padding is added. A malformed text is the
// format error "Invalid base64url text".
QByteArray decodeBase64Url(const QByteArray& text);

// The payload of a JSON Web Token (its middle part) as JSON; no signature is
// checked. Fewer or more than three parts is the format error "Invalid JSON Web
// Token"; then base64url, UTF-8 and JSON errors each raise their own format error.
nlohmann::ordered_json decodeJwtPayload(const QString& token);

} // namespace velmora
