#pragma once

#include "app/platform/errors.h"

namespace velmora {

// A refresh the session service will not make: the session cannot be
// refreshed, or its subject is not the one this device works for.
class NakamaSessionRefreshRefused : public StateError {
public:
    explicit NakamaSessionRefreshRefused(const std::string& message) : StateError(message) {}
};

} // namespace velmora
