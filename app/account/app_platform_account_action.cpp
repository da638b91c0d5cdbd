/*
 * Turns the captured exception of an account operation into the enum value reported to the views.
 * A null pointer means success; otherwise the exception is rethrown and the catch handlers pick
 * the result.
 */
#include "app/account/app_platform_account_action.h"

#include "app/account/native_account_configuration_exception.h"
#include "app/account/native_account_exceptions.h"

namespace velmora {

AppPlatformAccountActionResult signInResultFor(std::exception_ptr failure) {
    if (!failure) {
        return AppPlatformAccountActionResult::signedIn;
    }
    try {
        // Rethrowing reveals the type behind the pointer, and the catch-all keeps the exception
        // from leaving the function.
        std::rethrow_exception(failure);
    } catch (const NativeAccountSignInCancelledException&) {
        return AppPlatformAccountActionResult::cancelled;
    } catch (const NativeAccountConfigurationException&) {
        return AppPlatformAccountActionResult::unavailable;
    } catch (...) {
        return AppPlatformAccountActionResult::failed;
    }
}

// The first matching handler wins, so a new result needs its handler above the catch-all. An ended
// session gives signInRequired, for example, while an unlisted type gives failed.
AppPlatformAccountChangeResult changeResultFor(std::exception_ptr failure) {
    if (!failure) {
        return AppPlatformAccountChangeResult::completed;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const NativeAccountDeletionOtherAccountException&) {
        return AppPlatformAccountChangeResult::otherAccount;
    } catch (const NativeAccountDeletionNotConfirmedException&) {
        return AppPlatformAccountChangeResult::notConfirmed;
    } catch (const NativeAccountOfflineException&) {
        return AppPlatformAccountChangeResult::offline;
    } catch (const NativeAccountSessionEndedException&) {
        return AppPlatformAccountChangeResult::signInRequired;
    } catch (const NativeAccountConfigurationException&) {
        return AppPlatformAccountChangeResult::unavailable;
    } catch (...) {
        return AppPlatformAccountChangeResult::failed;
    }
}

} // namespace velmora
