/*
 * Forwards the account layer's free functions to the one NativeAppPlatformRuntime instance and
 * keeps no state here.
 */
#include "app/account/app_platform.h"

#include "app/account/native_app_platform_runtime.h"

namespace velmora {

QCoro::Task<void> initializeAppPlatform() {
    co_await NativeAppPlatformRuntime::instance().initialize();
}

bool hasAppPlatformStoredAccount() { return NativeAppPlatformRuntime::instance().hasStoredAccount(); }

} // namespace velmora
