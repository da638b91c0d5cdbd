/*
 * Plays the account layer from plain fields that a test sets and reads, while sign-in, reconnect
 * and the two deletions can be held open on an AccountCompletion. Successful operations also
 * update `stored`, `live` and `pendingDeletion`, so later queries agree with the result. A sign-in
 * reads its result only after its gate opens, so that result must be set before the gate is
 * completed; the deletions take theirs at the moment of the call.
 */
#pragma once

#include "app/account/account_completion.h"
#include "app/account/account_screen_controller.h"

#include <QList>

#include <algorithm>

#include <memory>

namespace velmora::testing {

// An account layer for the account page: flags as set, and operations that
// wait for the test to release them with the result it chose.
class FakeAccountScreenController : public AccountScreenController {
public:
    bool stored = false;
    bool live = false;
    bool signInAvailable = true;
    bool deletionPage = true;
    std::optional<QString> displayName;
    bool pendingDeletion = false;
    QuiloDistributionProfile profile = QuiloDistributionProfile::desktopSelfDistributed;

    // The deletion page's address (none: no page to offer), whether opening it
    // works, and the results of the two deletions, each held until the test
    // releases `changeGate` when one is set.
    std::optional<QUrl> pageAddress = QUrl(QStringLiteral("https://id.velmora.test/account/delete?app=velmora"));
    bool pageOpens = true;
    QList<QUrl> pagesOpened;
    AppPlatformAccountChangeResult completeResult = AppPlatformAccountChangeResult::completed;
    AppPlatformAccountChangeResult playerOnlyResult = AppPlatformAccountChangeResult::completed;
    std::shared_ptr<AccountCompletion> changeGate;
    int completions = 0;
    int playerOnlyDeletions = 0;

    // One sign-in press, shared by the list and the waiting coroutine so that it lives as long as
    // either needs it. `returned` turns true once the coroutine has passed the gate, which can be
    // later than the gate's completion.
    struct Pending {
        std::shared_ptr<AccountCompletion> gate = std::make_shared<AccountCompletion>();
        AppPlatformAccountActionResult result = AppPlatformAccountActionResult::failed;
        bool restart = false;
        bool returned = false;
    };
    // In order of the presses; finishSignIn() takes its index from here.
    QList<std::shared_ptr<Pending>> signIns;
    bool reconnectResult = false;
    // When null, reconnect() answers without waiting.
    std::shared_ptr<AccountCompletion> reconnectGate;
    AppPlatformAccountChangeResult signOutResult = AppPlatformAccountChangeResult::completed;
    int signOuts = 0;

    bool hasStoredAccount() const override { return stored; }
    bool hasLiveAccount() const override { return live; }
    bool isSignInAvailable() const override { return signInAvailable; }
    bool hasDeletionPage() const override { return deletionPage; }
    bool hasPendingAccountDeletion() const override { return pendingDeletion; }
    QuiloDistributionProfile distributionProfile() const override { return profile; }

    QCoro::Task<AppPlatformAccountActionResult> signIn(bool restart) override {
        auto pending = std::make_shared<Pending>();
        pending->restart = restart;
        signIns << pending;
        co_await pending->gate->wait();
        pending->returned = true;
        // Other results leave both flags as they were, so a failed or cancelled press does not
        // remove an account already stored.
        if (pending->result == AppPlatformAccountActionResult::signedIn) {
            stored = live = true;
        }
        co_return pending->result;
    }
    // Ends sign-in press `index` with `result`.
    void finishSignIn(int index, AppPlatformAccountActionResult result) {
        // The result goes in before the gate opens, because signIn() reads it on resuming. `index`
        // must belong to a press already made.
        signIns.at(index)->result = result;
        signIns.at(index)->gate->complete();
    }
    // Cancels every press the test left open. Their coroutines resume on the
    // event loop; until then they hold on to this controller.
    void cancelOpenSignIns() {
        for (const auto& pending : signIns) {
            // Presses already finished are skipped, so the result chosen for them is not
            // overwritten.
            if (!pending->gate->isDone()) {
                pending->result = AppPlatformAccountActionResult::cancelled;
                pending->gate->complete();
            }
        }
    }
    // Also true when there was no press at all.
    bool allSignInsReturned() const {
        return std::all_of(signIns.begin(), signIns.end(),
                           [](const std::shared_ptr<Pending>& pending) { return pending->returned; });
    }
    QCoro::Task<bool> reconnect() override {
        if (reconnectGate) {
            co_await reconnectGate->wait();
        }
        co_return reconnectResult;
    }
    QCoro::Task<AppPlatformAccountChangeResult> signOut() override {
        ++signOuts;
        // Has no gate: the flags change before the caller gets the task back.
        if (signOutResult == AppPlatformAccountChangeResult::completed) {
            stored = live = false;
        }
        co_return signOutResult;
    }
    QCoro::Task<std::optional<QString>> readDisplayName() override {
        std::optional<QString> name = displayName;
        co_return name;
    }
    std::optional<QUrl> accountDeletionPage() override { return pageAddress; }
    QCoro::Task<bool> openDeletionPage(QUrl address) override {
        pagesOpened << address;
        if (pageOpens) {
            // A page opened without a stored and live account leaves no deletion pending. If
            // opening fails, the earlier value stays.
            pendingDeletion = stored && live;
        }
        co_return pageOpens;
    }
    QCoro::Task<AppPlatformAccountChangeResult> completeAccountDeletion() override {
        ++completions;
        co_return co_await change(completeResult);
    }
    QCoro::Task<AppPlatformAccountChangeResult> deletePlayerAccountOnly() override {
        ++playerOnlyDeletions;
        co_return co_await change(playerOnlyResult);
    }

private:
    QCoro::Task<AppPlatformAccountChangeResult> change(AppPlatformAccountChangeResult result) {
        if (changeGate) {
            // A local copy keeps the gate alive during the wait even if the test resets or
            // replaces `changeGate` meanwhile.
            const std::shared_ptr<AccountCompletion> gate = changeGate;
            co_await gate->wait();
        }
        // The account disappears only after the gate is released, so a test can observe the page
        // while the deletion is still running.
        if (result == AppPlatformAccountChangeResult::completed) {
            stored = live = pendingDeletion = false;
        }
        co_return result;
    }
};

} // namespace velmora::testing
