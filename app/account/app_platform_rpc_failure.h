/*
 * Carries a failed account RPC as an exception that callers can inspect by family, outcome, code
 * and cause, besides reading its text.
 */
#pragma once

#include "app/account/app_platform_outcome_class.h"
#include "app/account/app_platform_rpc_family.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace velmora {

// A classified failure of an account RPC.
class AppPlatformRpcFailure : public std::runtime_error {
public:
    AppPlatformRpcFailure(AppPlatformRpcFamily family, AppPlatformOutcomeClass outcome,
                          std::optional<int> code, std::optional<QString> cause);

    AppPlatformRpcFamily family() const { return _family; }
    AppPlatformOutcomeClass outcome() const { return _outcome; }
    const std::optional<int>& code() const { return _code; }
    const std::optional<QString>& cause() const { return _cause; }

    // "AppPlatformRpcFailure(identity, refused, code: 7, cause: identity_conflict)".
    QString toString() const;

private:
    AppPlatformRpcFamily _family;
    AppPlatformOutcomeClass _outcome;
    // None when the failure brought no server code, such as a time-out.
    std::optional<int> _code;
    // None when no known cause was recognised; the text then says "unknown".
    std::optional<QString> _cause;
};

} // namespace velmora
