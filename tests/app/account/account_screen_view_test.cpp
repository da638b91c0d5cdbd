#include "fake_account_screen_controller.h"
#include "screen_harness.h"
#include "support/qstring_printer.h"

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

class AccountScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        CosmeticService::setInstance(&cosmetics);
        AccountScreenController::setInstance(&controller);
    }
    void TearDown() override {
        AccountScreenController::setInstance(nullptr);
        CosmeticService::setInstance(nullptr);
    }

    void openFromHome() {
        harness.loadApp(800, 800);
        QQuickItem* button = harness.visibleItem("home_account_action");
        ASSERT_TRUE(button);
        harness.click(button);
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("accountScreen") != nullptr; }));
        harness.settle();
    }
    bool shown(const QString& name) { return harness.visibleItem(name) != nullptr; }
    QString textOf(const QString& name) {
        QQuickItem* item = harness.visibleItem(name);
        return item ? item->property("text").toString() : QString();
    }
    AccountScreenState* state() {
        return qobject_cast<AccountScreenState*>(
            harness.visibleItem("accountScreen")->property("accountState").value<QObject*>());
    }

    CosmeticService cosmetics;
    FakeAccountScreenController controller;
    ScreenHarness harness;
};

void settle() {
    QTest::qWait(20);
}

} // namespace

TEST(AccountScreenRows, FollowTheAccountOnThisDevice) {
    struct Case {
        bool stored, live, available, deletionPage;
        bool reconnect, reconnectWithSignIn, offer, unavailable;
    };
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
    state.signIn(false);
    state.signIn(true);
    ASSERT_EQ(controller.signIns.size(), 2);
    EXPECT_TRUE(controller.signIns.at(1)->restart);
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

    const std::vector<std::pair<Action, QString>> results = {
        {Action::cancelled, QString()},
        {Action::unavailable, "Account sign-in is not available right now."},
        {Action::failed, "Could not sign in. Please try again."},
    };
    for (const auto& [result, text] : results) {
        snacks.clear();
        state.signIn(false);
        controller.finishSignIn(static_cast<int>(controller.signIns.size()) - 1, result);
        settle();
        EXPECT_FALSE(state.signingIn());
        EXPECT_EQ(snacks.isEmpty() ? QString() : snacks.at(0).at(0).toString(), text);
    }
}

TEST(AccountScreenActions, ReconnectAndSignOutReportTheirResults) {
    FakeAccountScreenController controller;
    controller.stored = true;
    controller.reconnectGate = std::make_shared<AccountCompletion>();
    AccountScreenState state(controller);
    QSignalSpy snacks(&state, &AccountScreenState::snackBarRequested);
    state.reconnect();
    EXPECT_TRUE(state.reconnecting());
    EXPECT_TRUE(state.busy());
    controller.reconnectGate->complete();
    settle();
    EXPECT_FALSE(state.reconnecting());
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), "Still offline. Check your connection and try again.");

    controller.signOutResult = AppPlatformAccountChangeResult::failed;
    state.signOut();
    settle();
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), "Could not sign out. Please try again.");
    controller.signOutResult = AppPlatformAccountChangeResult::completed;
    state.signOut();
    settle();
    EXPECT_EQ(snacks.takeFirst().at(0).toString(), AccountScreenState::kSignedOut);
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
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_sign_in_restart"); }));
    EXPECT_EQ(textOf("account_sign_in_waiting"), "Finish signing in in the browser window.");
    // Keyboard: the restart button takes focus by Tab and presses with Space.
    QQuickItem* restart = harness.visibleItem("account_sign_in_restart");
    restart->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(harness.waitUntil([&] { return controller.signIns.size() == 2; }));
    EXPECT_TRUE(controller.signIns.last()->restart);

    controller.finishSignIn(1, Action::signedIn);
    ASSERT_TRUE(harness.waitUntil([&] { return textOf("account_signed_in_as") == "Signed in as Mira"; }));
    EXPECT_TRUE(shown("account_sign_out"));
    EXPECT_FALSE(shown("account_sign_in"));

    harness.click(harness.visibleItem("account_sign_out"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("account_sign_in"); }));
    EXPECT_EQ(controller.signOuts, 1);
    EXPECT_FALSE(shown("account_signed_in_as"));

    Navigator::instance().pop();
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("accountScreen"); }));
    EXPECT_TRUE(shown("home_account_action"));
}

TEST_F(AccountScreenTest, SignInAgainOrOfflineWhenTheSessionEnded) {
    controller.stored = true;
    openFromHome();
    EXPECT_TRUE(shown("account_session_ended"));
    EXPECT_EQ(textOf("account_sign_in_again"), "Sign in again");
    EXPECT_EQ(textOf("account_signed_in_as"), "Signed in");
    state()->refresh();

    controller.signInAvailable = false;
    controller.reconnectGate = std::make_shared<AccountCompletion>();
    state()->refresh();
    harness.settle();
    EXPECT_TRUE(shown("account_offline"));
    QQuickItem* tryAgain = harness.visibleItem("account_reconnect");
    ASSERT_TRUE(tryAgain);
    harness.click(tryAgain);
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
        EXPECT_FALSE(QQmlProperty::read(item, "Accessible.name", qmlContext(item)).toString().isEmpty() &&
                     item->property("text").toString().isEmpty())
            << name;
    }
}
