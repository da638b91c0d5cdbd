/*
 * Answers the account screen's questions and runs its actions by passing them to the one native
 * account runtime. Sign-in, sign-out and the deletion tasks catch what the runtime throws and give
 * it to a mapping that makes a result value of it. Callers reach this controller through
 * instance(), unless another one has been set in its place.
 */
#include "app/account/live_account_screen_controller.h"

#include "app/account/app_platform.h"
#include "app/account/account_build_settings.h"
#include "app/account/native_app_platform_runtime.h"
#include "app/account/system_browser_launcher.h"

namespace velmora {
namespace {

// Not owned: whoever sets it must keep it alive until it is replaced, or cleared with null, which
// brings the live controller back.
AccountScreenController* gOverride = nullptr;

NativeAppPlatformRuntime& runtime() { return NativeAppPlatformRuntime::instance(); }

// Awaits the change and keeps a thrown exception as a pointer. After a success the pointer is
// still null, and changeResultFor() gets it either way, so one mapping decides both outcomes.
QCoro::Task<AppPlatformAccountChangeResult> changeResultOf(QCoro::Task<void> change) {
    std::exception_ptr failure;
    try {
        co_await std::move(change);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return changeResultFor(failure);
}

} // namespace

AccountScreenController& AccountScreenController::instance() {
    static LiveAccountScreenController live;
    return gOverride ? *gOverride : live;
}

void AccountScreenController::setInstance(AccountScreenController* controller) { gOverride = controller; }

bool LiveAccountScreenController::hasStoredAccount() const { return runtime().hasStoredAccount(); }

bool LiveAccountScreenController::hasLiveAccount() const { return runtime().hasLiveAccount(); }

bool LiveAccountScreenController::isSignInAvailable() const {
    // Signing in is offered only when the account could also be deleted again, so a build without
    // a deletion page has no sign-in.
    return runtime().isSignInAvailable() && hasDeletionPage();
}

bool LiveAccountScreenController::hasDeletionPage() const {
    const auto& config = runtime().accountConfig();
    return config && !config->deletionPage().isEmpty();
}

QCoro::Task<AppPlatformAccountActionResult> LiveAccountScreenController::signIn(bool restart) {
    // Checked again here, so a call made while sign-in is unavailable never reaches the runtime.
    if (!isSignInAvailable()) {
        co_return AppPlatformAccountActionResult::unavailable;
    }
    std::exception_ptr failure;
    try {
        co_await runtime().signIn(restart);
    } catch (...) {
        failure = std::current_exception();
    }
    co_return signInResultFor(failure);
}

QCoro::Task<bool> LiveAccountScreenController::reconnect() {
    try {
        co_await initializeAppPlatform();
    } catch (...) {
        co_return false;
    }
    // Initialization without an exception is not enough: the runtime must also hold a live account
    // afterwards.
    co_return runtime().hasLiveAccount();
}

QCoro::Task<AppPlatformAccountChangeResult> LiveAccountScreenController::signOut() {
    co_return co_await changeResultOf(runtime().signOut());
}

bool LiveAccountScreenController::hasPendingAccountDeletion() const {
    return runtime().hasPendingAccountDeletion();
}

QuiloDistributionProfile LiveAccountScreenController::distributionProfile() const {
    try {
        return AccountBuildSettings::fromBuild().profile;
    } catch (...) {
        // Build settings that cannot be read count as a self-distributed desktop build, so the
        // caller gets a profile in either case.
        return QuiloDistributionProfile::desktopSelfDistributed;
    }
}

std::optional<QUrl> LiveAccountScreenController::accountDeletionPage() {
    try {
        return runtime().accountDeletionPage();
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<bool> LiveAccountScreenController::openDeletionPage(QUrl address) {
    // The desktop has no in-app browser view: the page opens in the user's browser.
    co_return co_await openAccountPage(std::move(address));
}

QCoro::Task<AppPlatformAccountChangeResult> LiveAccountScreenController::completeAccountDeletion() {
    co_return co_await changeResultOf(runtime().completeAccountDeletion());
}

QCoro::Task<AppPlatformAccountChangeResult> LiveAccountScreenController::deletePlayerAccountOnly() {
    co_return co_await changeResultOf(runtime().deletePlayerAccountOnly());
}

QCoro::Task<std::optional<QString>> LiveAccountScreenController::readDisplayName() {
    const auto service = runtime().sessionService();
    // The service is tested first because the next test dereferences it; without a session or a
    // stored account there is no name to read.
    if (!service || !service->currentSession() || !runtime().hasStoredAccount()) {
        co_return std::nullopt;
    }
    NakamaSession session = *service->currentSession();
    co_return co_await service->readDisplayName(std::move(session));
}

} // namespace velmora
