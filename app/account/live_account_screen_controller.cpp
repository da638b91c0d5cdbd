#include "app/account/live_account_screen_controller.h"

#include "app/account/app_platform.h"

namespace velmora {
namespace {

AccountScreenController* gOverride = nullptr;

} // namespace

AccountScreenController& AccountScreenController::instance() {
    static LiveAccountScreenController live;
    return gOverride ? *gOverride : live;
}

void AccountScreenController::setInstance(AccountScreenController* controller) { gOverride = controller; }

bool LiveAccountScreenController::hasStoredAccount() const { return hasAppPlatformStoredAccount(); }

bool LiveAccountScreenController::hasLiveAccount() const { return false; }

bool LiveAccountScreenController::isSignInAvailable() const { return false; }

bool LiveAccountScreenController::hasDeletionPage() const { return false; }

QCoro::Task<AppPlatformAccountActionResult> LiveAccountScreenController::signIn(bool) {
    co_return AppPlatformAccountActionResult::unavailable;
}

QCoro::Task<bool> LiveAccountScreenController::reconnect() {
    co_await initializeAppPlatform();
    co_return hasLiveAccount();
}

QCoro::Task<AppPlatformAccountChangeResult> LiveAccountScreenController::signOut() {
    co_return AppPlatformAccountChangeResult::unavailable;
}

QCoro::Task<std::optional<QString>> LiveAccountScreenController::readDisplayName() {
    co_return std::nullopt;
}

} // namespace velmora
