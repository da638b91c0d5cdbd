/*
 * Tests the account screen and the account deletion sheet at two levels. The plain tests drive the
 * state objects directly, and the AccountScreenTest cases load the app and use clicks and keys.
 * Both get their account from a fake controller, whose fields set the situation and the results
 * before an operation starts and whose counters show what was called. Results arrive through the
 * event loop, so a check on one follows settle() or waitUntil(). Where the state during an
 * operation matters, an AccountCompletion gate holds the operation open until the test completes
 * it.
 */
#include "fake_account_screen_controller.h"
#include "screen_harness.h"
#include "support/qstring_printer.h"

#include "app/account/account_deletion_sheet_state.h"
#include "app/account/account_screen_state.h"
#include "app/services/cosmetic_service.h"
#include "app/ui/navigation/navigator.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::FakeAccountScreenController;
using velmora::testing::ScreenHarness;
using Action = AppPlatformAccountActionResult;

namespace {

// SetUp only installs the fake controller and the cosmetics as the global instances. The app is
// loaded later by openFromHome(), so a test can still set controller fields that the page should
// start with.
class AccountScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        CosmeticService::setInstance(&cosmetics);
        AccountScreenController::setInstance(&controller);
    }
    void TearDown() override {
        // A sign-in still waiting would keep its coroutines (and the page's) alive for good.
        controller.cancelOpenSignIns();
        EXPECT_TRUE(harness.waitUntil([&] { return controller.allSignInsReturned(); }, 3000));
        // TearDown runs before the fields are destroyed, so the global pointers are dropped while
        // the objects they point at still exist.
        AccountScreenController::setInstance(nullptr);
        CosmeticService::setInstance(nullptr);
    }

    // Starts on the home page and ends with the account page visible and settled. It returns void
    // because the ASSERT macros need that.
    void openFromHome() {
        harness.loadApp(800, 800);
        QQuickItem* button = harness.visibleItem("home_account_action");
        ASSERT_TRUE(button);
        harness.click(button);
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("accountScreen") != nullptr; }));
        harness.settle();
    }
    bool shown(const QString& name) { return harness.visibleItem(name) != nullptr; }
    // A hidden or absent item reads as an empty string, so a match with a non-empty text also
    // proves that the item is visible.
    QString textOf(const QString& name) {
        QQuickItem* item = harness.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    // Call this only while the account page is visible, because the item is used without a null
    // check.
    AccountScreenState* state() {
        return qobject_cast<AccountScreenState*>(
            harness.visibleItem("accountScreen")->property("accountState").value<QObject*>());
    }

    // Fields are destroyed in reverse order, so the harness goes first, before the controller and
    // the cosmetics that its pages may use.
    CosmeticService cosmetics;
    FakeAccountScreenController controller;
    ScreenHarness harness;
};

// Runs the event loop for 20 ms so that waiting results and signals are delivered. The tests
// without a window use this one, while the fixture tests call the harness's own settle().
void settle() {
    QTest::qWait(20);
}

} // namespace

TEST(AccountScreenRows, FollowTheAccountOnThisDevice) {
    struct Case {
        bool stored, live, available, deletionPage;
        bool reconnect, reconnectWithSignIn, offer, unavailable;
    };
    // In these rows reconnect means stored but not live, and reconnectWithSignIn follows available
    // alone. Without a stored account exactly one of offer and unavailable shows, and the offer
    // needs both a sign-in and a deletion page. The second row has available true but deletionPage
    // false, so it expects unavailable.
    const std::vector<Case> cases = {
        {false, false, true, true, false, true, true, false},
        {false, false, true, false, false, true, false, true},
        {false, false, false, true, false, false, false, true},
        {true, true, true, true, false, true, false, false},
        {true, false, true, true, true, true, false, false},
        {true, false, false, true, true, false, false, false},
    };
    for (const auto& c : cases) {
        FakeAccountScreenController controller;
        controller.stored = c.stored;
        controller.live = c.live;
        controller.signInAvailable = c.available;
        controller.deletionPage = c.deletionPage;
        AccountScreenState state(controller);
        EXPECT_EQ(state.showReconnect(), c.reconnect);
        EXPECT_EQ(state.reconnectWithSignIn(), c.reconnectWithSignIn);
        EXPECT_EQ(state.showSignInOffer(), c.offer);
        EXPECT_EQ(state.showUnavailable(), c.unavailable);
    }
}

TEST(AccountScreenActions, OnlyTheLatestSignInPressCounts) {
    FakeAccountScreenController controller;
    AccountScreenState state(controller);
    QSignalSpy snacks(&state, &AccountScreenState::snackBarRequested);
    // The argument is passed on as the restart flag. Each press adds an entry to
    // controller.signIns, so index 0 is the first press and index 1 the restart.
    state.signIn(false);
    state.signIn(true);
    ASSERT_EQ(controller.signIns.size(), 2);
    EXPECT_TRUE(controller.signIns.at(1)->restart);
    // The first attempt has been replaced, so its failure must neither end the waiting state nor
    // show a message that belongs to no current attempt.
    controller.finishSignIn(0, Action::failed);
    settle();
    EXPECT_TRUE(state.signingIn());
    EXPECT_EQ(snacks.count(), 0);
    controller.displayName = "Mira";
    controller.finishSignIn(1, Action::signedIn);
    settle();
    EXPECT_FALSE(state.signingIn());
    ASSERT_EQ(snacks.count(), 1);
    EXPECT_EQ(snacks.at(0).at(0).toString(), "Signed in.");
    EXPECT_EQ(state.signedInTitle(), "Signed in as Mira");

    // A cancelled sign-in is paired with an empty text because it ends without a message.
    const std::vector<std::pair<Action, QString>> results = {
        {Action::cancelled, QString()},
        {Action::unavailable, "Account sign-in is not available right now."},
        {Action::failed, "Could not sign in. Please try again."},
    };
    for (const auto& [result, text] : results) {
        snacks.clear();
        state.signIn(false);
        // The newest attempt is the last entry. Two presses came before the loop, so its first
        // pass finishes index 2.
        controller.finishSignIn(static_cast<int>(controller.signIns.size()) - 1, result);
        settle();
        EXPECT_FALSE(state.signingIn());
        // No snack bar is read as an empty string, which lets the cancelled row use the same
        // comparison as the others.
        EXPECT_EQ(snacks.isEmpty() ? QString() : snacks.at(0).at(0).toString(), text);
    }
}

TEST(AccountScreenActions, ReconnectAndSignOutReportTheirResults) {
    FakeAccountScreenController controller;
    controller.stored = true;
    // The gate keeps the reconnect running, so the busy state can be checked before complete()
    // lets it end.
    controller.reconnectGate = std::make_shared<AccountCompletion>();
    AccountScreenState state(controller);
    QSignalSpy snacks(&state, &AccountScreenState::snackBarRequested);
    state.reconnect();
    EXPECT_TRUE(state.reconnecting());
    EXPECT_TRUE(state.busy());
    controller.reconnectGate->complete();
    settle();
    EXPECT_FALSE(state.reconnecting());
    // The reconnect ends without making the account live, hence the offline message. takeFirst()
    // also removes the signal, so the next check reads the message of its own operation.
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), "Still offline. Check your connection and try again.");

    controller.signOutResult = AppPlatformAccountChangeResult::failed;
    state.signOut();
    settle();
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), "Could not sign out. Please try again.");
    controller.signOutResult = AppPlatformAccountChangeResult::completed;
    state.signOut();
    settle();
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), AccountScreenState::kSignedOut);
    // Only the completed sign-out drops the stored account, and the page then goes back to the
    // sign-in offer.
    EXPECT_FALSE(state.storedAccount());
    EXPECT_TRUE(state.showSignInOffer());
}

TEST_F(AccountScreenTest, HomeOpensTheAccountPageWhichSignsInAndOut) {
    controller.displayName = "Mira";
    openFromHome();
    EXPECT_TRUE(shown("account_sign_in_methods"));
    EXPECT_EQ(textOf("account_sign_in"), "Sign in");
    EXPECT_FALSE(shown("account_sign_out"));

    harness.click(harness.visibleItem("account_sign_in"));
    // The first sign-in is deliberately left unfinished, because the restart button belongs to the
    // waiting state.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_sign_in_restart"); }));
    EXPECT_EQ(textOf("account_sign_in_waiting"), "Finish signing in in the browser window.");
    // Keyboard: the restart button takes focus by Tab and presses with Space.
    QQuickItem* restart = harness.visibleItem("account_sign_in_restart");
    restart->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(harness.waitUntil([&] { return controller.signIns.size() == 2; }));
    EXPECT_TRUE(controller.signIns.last()->restart);

    // Index 1 is the restarted attempt, the one whose result the page accepts.
    controller.finishSignIn(1, Action::signedIn);
    ASSERT_TRUE(harness.waitUntil([&] { return textOf("account_signed_in_as") == "Signed in as Mira"; }));
    EXPECT_TRUE(shown("account_sign_out"));
    EXPECT_FALSE(shown("account_sign_in"));

    harness.click(harness.visibleItem("account_sign_out"));
    // The sign-in button coming back shows that the sign-out finished, so the count and the hidden
    // title can be checked after it.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_sign_in"); }));
    EXPECT_EQ(controller.signOuts, 1);
    EXPECT_FALSE(shown("account_signed_in_as"));

    Navigator::instance().pop();
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("accountScreen"); }));
    EXPECT_TRUE(shown("home_account_action"));
}

// A stored account without a live session has two faces: with sign-in available the page asks for
// a new sign-in, and without it the page shows the offline notice and a retry button.
TEST_F(AccountScreenTest, SignInAgainOrOfflineWhenTheSessionEnded) {
    controller.stored = true;
    openFromHome();
    EXPECT_TRUE(shown("account_session_ended"));
    EXPECT_EQ(textOf("account_sign_in_again"), "Sign in again");
    // This test sets no display name, so the title is the bare "Signed in" with no "as" part.
    EXPECT_EQ(textOf("account_signed_in_as"), "Signed in");
    state()->refresh();

    controller.signInAvailable = false;
    controller.reconnectGate = std::make_shared<AccountCompletion>();
    // refresh() makes the state read the controller again after its fields were changed behind the
    // open page.
    state()->refresh();
    harness.settle();
    EXPECT_TRUE(shown("account_offline"));
    QQuickItem* tryAgain = harness.visibleItem("account_reconnect");
    ASSERT_TRUE(tryAgain);
    harness.click(tryAgain);
    // The button is disabled while the gate holds the reconnect open. Sign-out is disabled for the
    // same time, so the two cannot overlap.
    ASSERT_TRUE(harness.waitUntil([&] { return !tryAgain->isEnabled(); }));
    EXPECT_FALSE(harness.visibleItem("account_sign_out")->isEnabled());
    controller.reconnectGate->complete();
    ASSERT_TRUE(harness.waitUntil([&] { return tryAgain->isEnabled(); }));
}

TEST_F(AccountScreenTest, ControlsAreNamedForScreenReaders) {
    openFromHome();
    for (const char* name : {"account_sign_in", "legalPrivacy", "legalTerms"}) {
        QQuickItem* item = harness.visibleItem(name);
        ASSERT_TRUE(item) << name;
        // Either an accessible name or a visible text is enough. Accessible is an attached
        // property, so the read needs the item's QML context to resolve the name.
        EXPECT_FALSE(QQmlProperty::read(item, "Accessible.name", qmlContext(item)).toString().isEmpty() &&
                     item->property("text").toString().isEmpty())
            << name;
    }
}

namespace {

using Change = AppPlatformAccountChangeResult;
using Step = AccountDeletionSheetState::Step;

} // namespace

// Checks the first state of the sheet, before any button is pressed, for each mix of stored
// account, live session and pending deletion.
TEST(AccountDeletionSheet, StartsWhereTheAccountOnThisDeviceStands) {
    struct Case {
        bool stored, live, pending, signInAvailable;
        Step step;
        bool explanation, notConnected, pageOpened;
        QString title, notConnectedText;
    };
    const QString yours = "Delete your account";
    const QString quilo = "Delete a Quilo account";
    // A pending deletion starts at finish only with a live session, as in the third row. The
    // fourth row has the same pending deletion but no session, so it stays at explain and shows
    // the not-connected notice instead of the explanation. The step alone therefore does not tell
    // what is visible. In the last row sign-in is unavailable as well, which changes the notice to
    // the offline text.
    const std::vector<Case> cases = {
        {false, false, false, true, Step::explain, true, false, false, quilo, AccountDeletionSheetState::kSignInEnded},
        {true, true, false, true, Step::explain, true, false, false, yours, AccountDeletionSheetState::kSignInEnded},
        {true, true, true, true, Step::finish, false, false, true, yours, AccountDeletionSheetState::kSignInEnded},
        {true, false, true, true, Step::explain, false, true, false, yours, AccountDeletionSheetState::kSignInEnded},
        {true, false, false, false, Step::explain, false, true, false, yours, AccountDeletionSheetState::kOffline},
    };
    for (const Case& c : cases) {
        FakeAccountScreenController controller;
        controller.stored = c.stored;
        controller.live = c.live;
        controller.pendingDeletion = c.pending;
        controller.signInAvailable = c.signInAvailable;
        AccountDeletionSheetState sheet(controller);
        EXPECT_EQ(sheet.step(), c.step);
        EXPECT_EQ(sheet.showExplanation(), c.explanation);
        EXPECT_EQ(sheet.showNotConnected(), c.notConnected);
        EXPECT_EQ(sheet.pageOpened(), c.pageOpened);
        EXPECT_EQ(sheet.finishEnabled(), c.pageOpened);
        EXPECT_EQ(sheet.title(), c.title);
        EXPECT_EQ(sheet.notConnectedText(), c.notConnectedText);
        // Once the page has been opened, the sheet speaks only for this phone, because it cannot
        // vouch for what was done on the page.
        EXPECT_EQ(sheet.nothingDeletedText(),
                  c.pageOpened ? "Nothing on this phone has been deleted." : "Nothing has been deleted.");
    }
}

// Follows one sheet through a failed opening, a successful one, a failed reopening and a lost
// sign-in, so each part relies on the state left by the one before.
TEST(AccountDeletionSheet, ContinuingToThePageMovesOnOnlyWhenItOpened) {
    FakeAccountScreenController controller;
    controller.stored = controller.live = true;
    AccountDeletionSheetState sheet(controller);
    controller.pageOpens = false;
    sheet.continueToPage();
    settle();
    EXPECT_EQ(sheet.step(), Step::explain);
    EXPECT_EQ(sheet.errorText(), "Could not open the account page.");
    controller.pageOpens = true;
    sheet.continueToPage();
    settle();
    EXPECT_EQ(sheet.step(), Step::finish);
    // A successful opening also clears the error left by the failed one.
    EXPECT_TRUE(sheet.errorText().isEmpty());
    EXPECT_TRUE(sheet.finishEnabled());
    // The fake records both attempts, including the one that failed to open.
    EXPECT_EQ(controller.pagesOpened.size(), 2);
    // A later failure to reopen keeps the page counted as opened.
    controller.pageOpens = false;
    sheet.continueToPage();
    settle();
    EXPECT_EQ(sheet.step(), Step::finish);
    EXPECT_TRUE(sheet.pageOpened());
    EXPECT_EQ(sheet.errorText(), "Could not open the account page.");
    // No address for a stored account: the sign-in has ended.
    controller.pageAddress.reset();
    sheet.continueToPage();
    settle();
    // A missing address is handled apart from a failed opening: it moves the sheet to disconnected
    // and clears the error. The page still counts as opened, so the text keeps its "on this phone"
    // form.
    EXPECT_EQ(sheet.step(), Step::disconnected);
    EXPECT_TRUE(sheet.showNotConnected());
    EXPECT_TRUE(sheet.errorText().isEmpty());
    EXPECT_EQ(sheet.nothingDeletedText(), "Nothing on this phone has been deleted.");

    // Without a stored account the sheet ends at the page.
    FakeAccountScreenController guest;
    AccountDeletionSheetState other(guest);
    other.continueToPage();
    settle();
    // With no stored account there is nothing to confirm on this device, so the sheet goes to done
    // and skips the finishing part.
    EXPECT_TRUE(other.showDone());
    EXPECT_FALSE(other.showFinishing());
    EXPECT_EQ(other.nothingMoreText(), "Finish on the account page. This phone is not signed in to an account, so "
                                       "there is nothing more to delete here.");
}

TEST(AccountDeletionSheet, FinishingSaysWhatEachResultMeans) {
    struct Case {
        Change result;
        QuiloDistributionProfile profile;
        Step step;
        bool offerPlayerOnly;
        QString error;
    };
    const auto desktop = QuiloDistributionProfile::desktopSelfDistributed;
    // Each of these results keeps the sheet open. Only otherAccount leaves the finish step, and it
    // carries no error text. The player-only choice appears for notConfirmed on the desktop
    // profile, while the web profile gets another message and no such choice. Offline and failed
    // share one text.
    const std::vector<Case> cases = {
        {Change::otherAccount, desktop, Step::kept, false, QString()},
        {Change::notConfirmed, desktop, Step::finish, true, AccountDeletionSheetState::kNotConfirmed},
        {Change::notConfirmed, QuiloDistributionProfile::web, Step::finish, false,
         AccountDeletionSheetState::kNotConfirmedWeb},
        {Change::signInRequired, desktop, Step::finish, false, AccountDeletionSheetState::kFinishSignInEnded},
        {Change::offline, desktop, Step::finish, false, AccountDeletionSheetState::kDeleteFailed},
        {Change::failed, desktop, Step::finish, false, AccountDeletionSheetState::kDeleteFailed},
    };
    for (const Case& c : cases) {
        FakeAccountScreenController controller;
        controller.stored = controller.live = controller.pendingDeletion = true;
        controller.profile = c.profile;
        controller.completeResult = c.result;
        // Without the gate the first finish() could end before the second press, and the check for
        // a double start would prove nothing.
        controller.changeGate = std::make_shared<AccountCompletion>();
        AccountDeletionSheetState sheet(controller);
        QSignalSpy closed(&sheet, &AccountDeletionSheetState::closeRequested);
        sheet.finish();
        EXPECT_TRUE(sheet.finishing());
        EXPECT_FALSE(sheet.finishEnabled());
        // A second press while it runs starts nothing.
        sheet.finish();
        controller.changeGate->complete();
        settle();
        EXPECT_EQ(controller.completions, 1);
        EXPECT_EQ(sheet.step(), c.step);
        EXPECT_EQ(sheet.offerPlayerOnly(), c.offerPlayerOnly);
        EXPECT_EQ(sheet.errorText(), c.error);
        EXPECT_EQ(closed.count(), 0);
    }
    EXPECT_TRUE(AccountDeletionSheetState::kNotConfirmed.endsWith("Nothing on this phone changed."));

    FakeAccountScreenController controller;
    controller.stored = controller.live = controller.pendingDeletion = true;
    AccountDeletionSheetState sheet(controller);
    QSignalSpy closed(&sheet, &AccountDeletionSheetState::closeRequested);
    // Here completeResult keeps the fake's default, which closes the sheet. The signal's argument
    // is true when the deletion went through and false when the user just leaves.
    sheet.finish();
    settle();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
}

TEST(AccountDeletionSheet, ThePlayerOnlyDeletionIsOfferedAfterAMissingConfirmation) {
    FakeAccountScreenController controller;
    controller.stored = controller.live = controller.pendingDeletion = true;
    controller.completeResult = Change::notConfirmed;
    AccountDeletionSheetState sheet(controller);
    QSignalSpy closed(&sheet, &AccountDeletionSheetState::closeRequested);
    // Pressed before any missing confirmation, this must do nothing, so the controller sees no
    // call.
    sheet.deletePlayerOnly();
    EXPECT_EQ(controller.playerOnlyDeletions, 0);
    sheet.finish();
    settle();
    ASSERT_TRUE(sheet.offerPlayerOnly());
    // Neither failure leaves the finish step or closes the sheet, so the same deletion can be
    // tried again with a new result.
    for (const auto& [result, text] : std::vector<std::pair<Change, QString>>{
             {Change::signInRequired, AccountDeletionSheetState::kPlayerOnlySignInEnded},
             {Change::failed, AccountDeletionSheetState::kDeleteFailed}}) {
        controller.playerOnlyResult = result;
        sheet.deletePlayerOnly();
        settle();
        EXPECT_EQ(sheet.step(), Step::finish);
        EXPECT_EQ(sheet.errorText(), text);
    }
    controller.playerOnlyResult = Change::completed;
    sheet.deletePlayerOnly();
    settle();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.at(0).at(0).toBool());
    // Two failed tries and the completed one make three. The early call before the offer is not
    // among them.
    EXPECT_EQ(controller.playerOnlyDeletions, 3);
}

TEST(AccountDeletionSheet, AResultAfterTheSheetClosedChangesNothing) {
    FakeAccountScreenController controller;
    controller.stored = controller.live = controller.pendingDeletion = true;
    controller.changeGate = std::make_shared<AccountCompletion>();
    controller.completeResult = Change::failed;
    AccountDeletionSheetState sheet(controller);
    QSignalSpy closed(&sheet, &AccountDeletionSheetState::closeRequested);
    sheet.finish();
    // leave() closes the sheet with false while the deletion is still held by the gate. The
    // failure that arrives afterwards must add neither a second close signal nor an error text.
    sheet.leave();
    controller.changeGate->complete();
    settle();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.at(0).at(0).toBool());
    EXPECT_TRUE(sheet.errorText().isEmpty());
}

// Walks the deletion through the real page: open the account page, put it off, come back and
// finish. It starts without a pending deletion, so the first sheet begins at the explanation.
TEST_F(AccountScreenTest, TheDeleteRowOpensTheSheetWhichDeletesTheAccount) {
    controller.stored = controller.live = true;
    controller.displayName = "Mira";
    openFromHome();
    EXPECT_EQ(textOf("account_delete_entry"), "Delete account");
    // Keyboard: the row takes focus and opens the sheet with Space.
    QQuickItem* entry = harness.visibleItem("account_delete_entry");
    entry->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_delete_continue"); }));
    harness.settle();
    harness.click(harness.visibleItem("account_delete_continue"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_delete_finish"); }));
    EXPECT_EQ(controller.pagesOpened.size(), 1);
    EXPECT_TRUE(shown("account_delete_reopen"));
    EXPECT_TRUE(shown("account_delete_not_yet"));
    // The player-only button stays hidden until a finish attempt comes back as notConfirmed.
    EXPECT_FALSE(shown("account_delete_player_only"));

    // Not yet, then reopened: straight to finishing.
    harness.click(harness.visibleItem("account_delete_not_yet"));
    // The sheet must be gone before the row is clicked again, or the later check could see the old
    // sheet's finish button.
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("accountDeletionSheetBody"); }));
    harness.click(harness.visibleItem("account_delete_entry"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_delete_finish"); }));
    harness.settle();
    ASSERT_TRUE(harness.visibleItem("account_delete_finish")->isEnabled());
    harness.click(harness.visibleItem("account_delete_finish"));
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("accountDeletionSheetBody"); }));
    EXPECT_EQ(controller.completions, 1);
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_sign_in"); }));
    // The row stays after the deletion, but with no stored account it takes the general wording,
    // the same as the sheet's title in that case.
    EXPECT_EQ(textOf("account_delete_entry"), "Delete a Quilo account");
    EXPECT_FALSE(shown("account_signed_in_as"));
}

TEST_F(AccountScreenTest, TheSheetShowsAFailureAndThePlayerOnlyChoice) {
    // With a live session and a pending deletion the sheet opens at finish, so this test needs no
    // visit to the page.
    controller.stored = controller.live = controller.pendingDeletion = true;
    controller.completeResult = Change::notConfirmed;
    openFromHome();
    harness.click(harness.visibleItem("account_delete_entry"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_delete_finish"); }));
    harness.settle();
    harness.click(harness.visibleItem("account_delete_finish"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_delete_player_only"); }));
    EXPECT_EQ(textOf("account_delete_error"), AccountDeletionSheetState::kNotConfirmed);
    EXPECT_TRUE(shown("account_delete_player_only_note"));
    harness.click(harness.visibleItem("account_delete_player_only"));
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("accountDeletionSheetBody"); }));
    // The sheet closes after a single player-only call, here with the fake's default result.
    EXPECT_EQ(controller.playerOnlyDeletions, 1);
}
