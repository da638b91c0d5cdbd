#pragma once

#include "app/account/account_screen_controller.h"

namespace velmora {

// The app's controller: it answers from the account runtime through the
// facade's mappings, so the page never sees an exception.
class LiveAccountScreenController : public AccountScreenController {
public:
    bool hasStoredAccount() const override;
    bool hasLiveAccount() const override;
    bool isSignInAvailable() const override;
    bool hasDeletionPage() const override;
    bool hasPendingAccountDeletion() const override;
    QuiloDistributionProfile distributionProfile() const override;

    QCoro::Task<AppPlatformAccountActionResult> signIn(bool restart) override;
    QCoro::Task<bool> reconnect() override;
    QCoro::Task<AppPlatformAccountChangeResult> signOut() override;
    QCoro::Task<std::optional<QString>> readDisplayName() override;
    std::optional<QUrl> accountDeletionPage() override;
    QCoro::Task<bool> openDeletionPage(QUrl address) override;
    QCoro::Task<AppPlatformAccountChangeResult> completeAccountDeletion() override;
    QCoro::Task<AppPlatformAccountChangeResult> deletePlayerAccountOnly() override;
};

} // namespace velmora
