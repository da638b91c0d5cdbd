#pragma once

#include "app/account/app_platform_rpc_failure.h"

#include <exception>
#include <optional>

namespace velmora {

// Any failure of an RPC as an AppPlatformRpcFailure: a classified failure is
// kept, a game-server error is read by its code and body, anything else
// (time-out, transport) is unavailable without code or cause.
AppPlatformRpcFailure classifyAppPlatformRpcError(AppPlatformRpcFamily family,
                                                  const std::exception_ptr& failure);

// Codes 3, 7 and 9 are refusals; the cause is kept only when the body is the
// server's {"cause", "detail"} object and the family knows that cause with
// this code.
AppPlatformRpcFailure classifyAppPlatformFailureBody(AppPlatformRpcFamily family, int code,
                                                     const std::optional<QString>& body);

} // namespace velmora
