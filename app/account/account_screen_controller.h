#pragma once

#include "app/account/app_platform_account_action.h"
#include "app/account/distribution_policy.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// Everything the account screen asks of the account layer: its state flags
// and the operations behind its buttons. The live controller answers from
// the account runtime; tests put their own in place.
class AccountScreenController {
public:
    virtual ~AccountScreenController() = default;

    static AccountScreenController& instance();
    // Replaces the process's controller (nullptr: the live one again). Tests only.
    static void setInstance(AccountScreenController* controller);

    virtual bool hasStoredAccount() const = 0;
    virtual bool hasLiveAccount() const = 0;
    // Sign-in can be offered: a sign-in service and a deletion page exist.
    virtual bool isSignInAvailable() const = 0;
    virtual bool hasDeletionPage() const = 0;
    // The deletion page was opened for the live account and not yet finished.
    virtual bool hasPendingAccountDeletion() const = 0;
    virtual QuiloDistributionProfile distributionProfile() const = 0;

    // None of these fail: failures arrive as results, false or none.
    virtual QCoro::Task<AppPlatformAccountActionResult> signIn(bool restart) = 0;
    virtual QCoro::Task<bool> reconnect() = 0;
    virtual QCoro::Task<AppPlatformAccountChangeResult> signOut() = 0;
    virtual QCoro::Task<std::optional<QString>> readDisplayName() = 0;
    // The deletion page's address for this device (none when it cannot be
    // offered), and opening it; false when it did not open.
    virtual std::optional<QUrl> accountDeletionPage() = 0;
    virtual QCoro::Task<bool> openDeletionPage(QUrl address) = 0;
    virtual QCoro::Task<AppPlatformAccountChangeResult> completeAccountDeletion() = 0;
    virtual QCoro::Task<AppPlatformAccountChangeResult> deletePlayerAccountOnly() = 0;
};

} // namespace velmora
