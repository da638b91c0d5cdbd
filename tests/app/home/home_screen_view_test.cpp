/*
 * Runs the home page in a loaded app and checks it as a user meets it: app bar, card grid, theme
 * sheet, info dialogs, legal links, and keyboard operation. The tests find items by object name,
 * act on them with clicks or keys, and read the result from visible items, the Navigator's depth,
 * or the fake preferences and URL launcher. Parameterised suites built on the shared fixture
 * repeat a test over window sizes, back keys and launcher answers. Pages add to the Navigator's
 * depth while sheets and dialogs do not, which several tests use to tell them apart. The last two
 * tests need no window and check the link rules directly.
 */
#include "app/home/home_card.h"
#include "app/home/home_screen_state.h"
#include "app/services/cosmetic_service.h"
#include "app/ui/legal_links.h"
#include "app/ui/navigation/navigator.h"
#include "support/run_task.h"

#include <velmora/build_settings.h>
#include "screen_harness.h"

#include <QFont>
#include <QJSValue>
#include <QQmlProperty>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace velmora;
using velmora::testing::FakeUrlLauncher;
using velmora::testing::ScreenHarness;

namespace {

// Makes the member service the global instance during a test, so a theme picked in the app can be
// read back from cosmetics. The pointer is cleared in TearDown, before the members go away.
class HomeScreenView : public ::testing::Test {
protected:
    void SetUp() override { CosmeticService::setInstance(&cosmetics); }
    void TearDown() override { CosmeticService::setInstance(nullptr); }

    // Uses find, not visibleItem, so it also reads items that are hidden at the moment. A missing
    // item gives an empty string, which fails a text comparison instead of crashing.
    QString textOf(const QString& name) {
        QObject* object = harness.find(name);
        return object ? object->property("text").toString() : QString();
    }
    bool shown(const QString& name) { return harness.visibleItem(name) != nullptr; }

    ScreenHarness harness;
    CosmeticService cosmetics;
};

struct WidthCase {
    int width;
    bool more;
};

// Adds a parameter to the common fixture through WithParamInterface, because TestWithParam would
// bring in a second Test base.
class HomeAppBar : public HomeScreenView, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(HomeAppBar, ActionsFollowTheWidthClass) {
    const WidthCase& c = GetParam();
    harness.loadApp(c.width, 800);
    EXPECT_EQ(shown("home_more"), c.more);
    EXPECT_EQ(shown("home_share"), !c.more);
    EXPECT_EQ(shown("home_history"), !c.more);
    EXPECT_EQ(shown("home_about"), !c.more);
    EXPECT_TRUE(shown("home_themes"));
    // The texts are checked at each width, including those of buttons hidden there, which textOf
    // can still read.
    EXPECT_EQ(textOf("home_more"), "More");
    EXPECT_EQ(harness.find("home_share")->property("label").toString(), "Share Velmora");
    EXPECT_EQ(textOf("home_history"), "History");
    EXPECT_EQ(textOf("home_about"), "About and legal");
    EXPECT_EQ(textOf("home_themes"), "Themes");

    // The title never runs under the actions.
    QQuickItem* wordmark = harness.item("homeWordmark");
    QQuickItem* themes = harness.item("home_themes");
    // The leftmost action depends on the width: the menu button when narrow, the share button
    // otherwise.
    QQuickItem* firstAction = harness.visibleItem(c.more ? "home_more" : "home_share");
    ASSERT_NE(firstAction, nullptr);
    // The items need not share a parent, so their edges are compared in window coordinates.
    EXPECT_LE(ScreenHarness::windowRect(wordmark).right(),
              ScreenHarness::windowRect(firstAction).left());
    EXPECT_LE(ScreenHarness::windowRect(themes).right(), c.width);
}

// 419 and 420 lie on either side of the limit at which the three actions move into the menu.
INSTANTIATE_TEST_SUITE_P(Widths, HomeAppBar,
                         ::testing::Values(WidthCase{419, true}, WidthCase{420, false},
                                           WidthCase{360, true}, WidthCase{1280, false}));

// The word-mark is drawn at its full size when the bar has room for it, and
// scaled down to fit only when it has not.
TEST_F(HomeScreenView, WordmarkKeepsItsFullSizeUnlessTheBarIsTooNarrow) {
    struct Case {
        int width;
        bool fullSize;
    };
    harness.loadApp(1280, 800);
    // One app is resized through the list. Ending at 1280 again shows that the text grows back
    // after being shrunk at 250.
    for (const Case c : {Case{1280, true}, Case{360, true}, Case{250, false}, Case{1280, true}}) {
        SCOPED_TRACE(c.width);
        harness.resize(c.width, 800);
        QQuickItem* wordmark = harness.item("homeWordmark");
        ASSERT_NE(wordmark, nullptr);
        // fontInfo describes the font as drawn, after fitting; the font property would keep giving
        // the requested size.
        const int pixelSize =
            wordmark->property("fontInfo").value<QJSValue>().property("pixelSize").toInt();
        if (c.fullSize) {
            EXPECT_EQ(pixelSize, 24);
        } else {
            EXPECT_LT(pixelSize, 24);
        }
        EXPECT_LE(wordmark->property("contentWidth").toReal(), wordmark->width());
    }
}

TEST_F(HomeScreenView, MoreMenuListsShareHistoryAndAbout) {
    harness.loadApp(400, 800);
    harness.click(harness.visibleItem("home_more"));
    // Waits for the last entry, then reads the others.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("home_menu_about"); }));
    EXPECT_EQ(textOf("home_menu_share"), "Share Velmora");
    EXPECT_EQ(textOf("home_menu_history"), "History");
    EXPECT_EQ(textOf("home_menu_about"), "About & Legal");
    const auto y = [&](const char* name) {
        return ScreenHarness::windowRect(harness.visibleItem(name)).top();
    };
    // Compares positions in the window, since the order in which items are found need not be the
    // order on screen.
    EXPECT_LT(y("home_menu_share"), y("home_menu_history"));
    EXPECT_LT(y("home_menu_history"), y("home_menu_about"));

    harness.click(harness.visibleItem("home_menu_history"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("historyScreen"); }));
    // One level for home and one for the history page.
    EXPECT_EQ(Navigator::instance().depth(), 2);
}

struct SizeCase {
    int width;
    int height;
};

class HomeGridView : public HomeScreenView, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(HomeGridView, EightCardsFillTheGridWithoutClipping) {
    const SizeCase& c = GetParam();
    harness.loadApp(c.width, c.height);
    QQuickItem* grid = harness.visibleItem("homeGrid");
    ASSERT_NE(grid, nullptr);
    const QRectF area = ScreenHarness::windowRect(grid);
    // Collects the smallest rectangle around the cards. It must match the grid in both directions,
    // while the containment check keeps single cards from sticking out.
    QRectF covered;
    for (const HomeCard& card : homeCards()) {
        QQuickItem* item = harness.visibleItem("home_card_" + card.key);
        ASSERT_NE(item, nullptr) << card.key.toStdString();
        const QRectF rect = ScreenHarness::windowRect(item);
        // Half a pixel of slack on each side absorbs fractional card sizes.
        EXPECT_TRUE(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect)) << card.key.toStdString();
        covered = covered.united(rect);
        QQuickItem* title = harness.item("home_card_title_" + card.key);
        EXPECT_TRUE(rect.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ScreenHarness::windowRect(title)))
            << "title inside its card: " << card.key.toStdString();
    }
    EXPECT_NEAR(covered.width(), area.width(), 0.5);
    EXPECT_NEAR(covered.height(), area.height(), 0.5);
    EXPECT_LE(area.bottom(), c.height);
}

// Tall and wide windows as well as low ones, where titles have the least room.
INSTANTIATE_TEST_SUITE_P(Windows, HomeGridView,
                         ::testing::Values(SizeCase{1280, 800}, SizeCase{400, 800},
                                           SizeCase{419, 500}, SizeCase{900, 420}));

TEST_F(HomeScreenView, LowCardsHideTheirSubtitle) {
    harness.loadApp(400, 560);
    // The state object gives the card height the page really computed, so the test need not work
    // it out from the window size.
    auto* state = harness.root()->findChild<HomeScreenState*>();
    ASSERT_NE(state, nullptr);
    // Fatal, because without a low card the missing subtitle would prove nothing. The same holds
    // for the opposite check after the resize.
    ASSERT_LT(state->grid().cardHeight, HomeCardMetrics::kLowCardHeight);
    EXPECT_EQ(harness.visibleItem("home_card_subtitle_coin"), nullptr);
    harness.resize(400, 800);
    ASSERT_GE(state->grid().cardHeight, HomeCardMetrics::kLowCardHeight);
    EXPECT_NE(harness.visibleItem("home_card_subtitle_coin"), nullptr);
}

TEST_F(HomeScreenView, ThemesPressedTwiceOpensOneSheet) {
    harness.loadApp(1280, 800);
    QQuickItem* themes = harness.visibleItem("home_themes");
    harness.click(themes);
    // Calls the page's function directly, so a second request arrives even if the opening sheet
    // already keeps clicks from the button.
    QMetaObject::invokeMethod(harness.item("homeScreen"), "openThemes");
    harness.click(themes);
    ASSERT_TRUE(harness.waitUntil([&] { return shown("cosmeticSheet"); }));
    harness.settle();
    // findAll also counts hidden items, so a second sheet behind the first would be found.
    EXPECT_EQ(harness.findAll("cosmeticSheet").size(), 1);

    harness.click(harness.visibleItem("closeThemes"));
    // Waits until the sheet is gone altogether, not merely hidden, before trying to open it again.
    ASSERT_TRUE(harness.waitUntil([&] { return harness.findAll("cosmeticSheet").isEmpty(); }));
    harness.click(themes);
    EXPECT_TRUE(harness.waitUntil([&] { return shown("cosmeticSheet"); }))
        << "the guard is released when the sheet closes";
}

TEST_F(HomeScreenView, UseRetintsTheAppAndKeepsTheSheetOpen) {
    harness.loadApp(1280, 800);
    harness.click(harness.visibleItem("home_themes"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("theme_use_neon"); }));
    EXPECT_EQ(textOf("theme_use_classic"), "Active");
    // The theme in use offers no action, so its button is disabled and reads Active.
    EXPECT_FALSE(harness.item("theme_use_classic")->isEnabled());
    EXPECT_EQ(textOf("theme_use_neon"), "Use");
    const auto tile = [&](const char* id) { return harness.item(QStringLiteral("theme_tile_") + id); };
    // border.color is a grouped property, which QObject::property cannot reach by a dotted name.
    EXPECT_EQ(QQmlProperty::read(tile("classic"), "border.color").value<QColor>(),
              QColor::fromRgba(CosmeticService::themeById("classic").primary));

    harness.click(harness.visibleItem("theme_use_neon"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("snackBarText"); }));
    EXPECT_EQ(textOf("snackBarText"), "Neon Arcade selected.");
    // The choice must arrive in the running service and also in the preferences, from where a
    // later start can read it.
    EXPECT_EQ(cosmetics.selectedThemeId(), "neon");
    EXPECT_EQ(harness.preferences.values.value(CosmeticService::kSelectedThemeKey).toString(), "neon");
    // Long enough for the sheet to have closed if choosing a theme dismissed it.
    harness.settle(400);
    EXPECT_TRUE(shown("cosmeticSheet")) << "the sheet stays open";
    EXPECT_EQ(textOf("theme_use_neon"), "Active");
    EXPECT_EQ(textOf("theme_use_classic"), "Use");

    const CosmeticTheme& neon = CosmeticService::themeById("neon");
    const QColor primary = QColor::fromRgba(neon.primary);
    // Coin, wheel and the last card. The wheel takes its colours from the scheme itself, while the
    // coin blends fixed colours with it, so both ways of tinting are covered.
    for (int index : {0, 2, 7}) {
        const HomeCard& card = homeCards()[static_cast<std::size_t>(index)];
        const auto expected = HomeCardTint::of(card, primary, QColor::fromRgba(neon.secondary),
                                               QColor::fromRgba(neon.tertiary));
        const auto tint = harness.item("home_card_" + card.key)->property("tint").value<HomeCardTint>();
        EXPECT_EQ(tint.start.rgba(), expected.start.rgba()) << card.key.toStdString();
        EXPECT_EQ(tint.end.rgba(), expected.end.rgba()) << card.key.toStdString();
    }
    EXPECT_EQ(harness.item("home_themes")->property("iconColor").value<QColor>(), primary);
}

TEST_F(HomeScreenView, InfoButtonOpensTheCardDescription) {
    harness.loadApp(1280, 800);
    harness.click(harness.visibleItem("home_card_info_duel"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("dialogMessage"); }));
    EXPECT_EQ(textOf("dialogTitle"), "Duel");
    EXPECT_EQ(textOf("dialogMessage"),
              "Two options enter, one option wins. Tap to push the puck — first to score takes it!");
    // The button lies on a card that opens a page when pressed, so its click must not reach the
    // card as well.
    EXPECT_EQ(Navigator::instance().depth(), 1) << "the info button does not open the mode";
    harness.click(harness.visibleItem("home_info_got_it"));
    EXPECT_TRUE(harness.waitUntil([&] { return !shown("dialogMessage"); }));
}

TEST_F(HomeScreenView, ButtonTextsShowAsWrittenAndDialogsDimTheApp) {
    harness.loadApp(1280, 800);
    // A spot on the page away from the dialog, before and after it opens.
    const QPoint spot(40, 760);
    const QColor before = harness.window()->grabWindow().pixelColor(spot);
    harness.click(harness.visibleItem("home_card_info_coin"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("home_info_got_it"); }));
    // Lets the fade finish, since a pixel taken halfway would still be too bright.
    harness.settle(400);
    const QColor after = harness.window()->grabWindow().pixelColor(spot);
    // The veil has to take away at least about a third: a lightness of 200 must end below 140.
    EXPECT_LT(after.lightness(), before.lightness() * 0.7) << "the dialog has a dark veil";

    QQuickItem* gotIt = harness.visibleItem("home_info_got_it");
    EXPECT_EQ(gotIt->property("text").toString(), "Got it");
    // The text property does not show capitals that the font adds when drawing, so the font
    // setting is checked as well.
    EXPECT_EQ(gotIt->property("font").value<QFont>().capitalization(), QFont::MixedCase);
    harness.click(gotIt);
    ASSERT_TRUE(harness.waitUntil([&] { return !shown("dialogMessage"); }));
    harness.settle(400);

    harness.click(harness.visibleItem("home_about"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("legalPrivacy"); }));
    for (const char* name : {"legalPrivacy", "legalTerms"}) {
        EXPECT_EQ(harness.visibleItem(name)->property("font").value<QFont>().capitalization(),
                  QFont::MixedCase)
            << name;
    }
}

struct BackKey {
    // Becomes part of the test name, where only letters and digits are allowed; hence AltLeft
    // without a plus sign.
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class KeyboardBack : public HomeScreenView, public ::testing::WithParamInterface<BackKey> {};

TEST_P(KeyboardBack, LeavesAPageAndClosesSheetsAndDialogs) {
    const BackKey& c = GetParam();
    harness.loadApp(1280, 800);
    harness.window()->requestActivate();
    // Sends one key and gives the page time to react. The result of the activation wait is dropped
    // because a key that got lost shows up in the checks that follow.
    const auto press = [&] {
        // Popups take Escape only in the active window; other tests' windows
        // share the display and can take the activation meanwhile.
        harness.window()->requestActivate();
        static_cast<void>(QTest::qWaitForWindowActive(harness.window(), 2000));
        QTest::keyClick(harness.window(), c.key, c.modifiers);
        harness.settle(400);
    };
    // A key that arrives while a sheet or dialog is still opening is not taken
    // by it; on a loaded machine the opening can outlast any settle time.
    const auto pressUntil = [&](const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
            press();
            if (harness.waitUntil(done, 3000)) {
                return true;
            }
        }
        return done();
    };
    // Nothing to leave on the first page.
    press();
    EXPECT_EQ(Navigator::instance().depth(), 1);

    harness.click(harness.visibleItem("home_history"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("historyScreen"); }));
    harness.settle(400);
    // A page gets a single press without retries, unlike the popups below.
    press();
    EXPECT_TRUE(harness.waitUntil([&] { return harness.findAll("historyScreen").isEmpty(); }));
    EXPECT_EQ(Navigator::instance().depth(), 1);

    for (const char* opener : {"home_about", "home_themes"}) {
        harness.click(harness.visibleItem(opener));
        // An item inside each sheet tells whether it is showing.
        const char* sheet = QString::fromLatin1(opener) == "home_about" ? "legalPrivacy" : "theme_use_neon";
        ASSERT_TRUE(harness.waitUntil([&] { return shown(sheet); })) << opener;
        harness.settle(300);
        EXPECT_TRUE(pressUntil([&] { return !shown(sheet); })) << opener;
        // Closing a sheet must not also take a page off the stack.
        EXPECT_EQ(Navigator::instance().depth(), 1);
    }

    harness.click(harness.visibleItem("home_card_info_coin"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("dialogMessage"); }));
    harness.settle(300);
    EXPECT_TRUE(pressUntil([&] { return !shown("dialogMessage"); }));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardBack,
                         ::testing::Values(BackKey{"Escape", Qt::Key_Escape, Qt::NoModifier},
                                           BackKey{"AltLeft", Qt::Key_Left, Qt::AltModifier}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HomeScreenView, EnterPressesTheFocusedButtonWhichShowsItsFocusRing) {
    harness.loadApp(1280, 800);
    harness.window()->requestActivate();
    QQuickItem* history = harness.visibleItem("home_history");
    // The focus reason matters: controls show their focus ring for focus gained by keyboard, not
    // for focus set by a click.
    history->forceActiveFocus(Qt::TabFocusReason);
    harness.settle(100);
    const auto ring = history->findChild<QQuickItem*>("focusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    // Another button has a ring too, but hidden, so the ring follows focus and is not simply drawn
    // everywhere.
    EXPECT_FALSE(harness.visibleItem("home_about")->findChild<QQuickItem*>("focusRing")->isVisible());
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_TRUE(harness.waitUntil([&] { return shown("historyScreen"); }));

    // A dialog's button takes Enter too.
    Navigator::instance().pop();
    harness.settle(500);
    harness.click(harness.visibleItem("home_card_info_dice"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("home_info_got_it"); }));
    harness.visibleItem("home_info_got_it")->forceActiveFocus(Qt::TabFocusReason);
    // Enter on the number pad is a different key code from Return, which was used above, and both
    // must work.
    QTest::keyClick(harness.window(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(harness.waitUntil([&] { return !shown("dialogMessage"); }));
}

TEST_F(HomeScreenView, AccountButtonReadsSignInAndOpensTheAccountPage) {
    harness.loadApp(1280, 800);
    EXPECT_EQ(textOf("home_account_action"), "Sign in");
    harness.click(harness.visibleItem("home_account_action"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("accountScreen"); }));
    // The account page is a real page on the stack, not a dialog over home.
    EXPECT_EQ(Navigator::instance().depth(), 2);
    // Without an account layer in this build the page says sign-in is unavailable.
    EXPECT_TRUE(harness.waitUntil([&] { return shown("account_unavailable"); }));
}

TEST_F(HomeScreenView, HistoryOpensAndBackReturnsHome) {
    harness.loadApp(1280, 800);
    harness.click(harness.visibleItem("home_history"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("historyScreen"); }));
    EXPECT_EQ(Navigator::instance().depth(), 2);
    // Lets the page finish opening before its back button is clicked.
    harness.settle(500);
    harness.click(harness.visibleItem("backButton"));
    EXPECT_TRUE(harness.waitUntil([&] { return harness.findAll("historyScreen").isEmpty(); }));
    EXPECT_EQ(Navigator::instance().depth(), 1);
}

// One row names the button to press, what the fake launcher replies, and whether the user should
// then see a message.
struct LinkCase {
    const char* button;
    FakeUrlLauncher::Answer answer;
    bool snackBar;
};

class AboutSheetLinks : public HomeScreenView, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutSheetLinks, OpensTheLegalPageOrSaysItCannot) {
    const LinkCase& c = GetParam();
    harness.urlLauncher.answer = c.answer;
    harness.loadApp(1280, 800);
    harness.click(harness.visibleItem("home_about"));
    ASSERT_TRUE(harness.waitUntil([&] { return shown(c.button); }));
    EXPECT_TRUE(shown("sheetDragHandle"));
    EXPECT_EQ(textOf("aboutMotto"), HomeScreenState::motto());
    EXPECT_EQ(textOf("aboutVersion"), "Version " + QString::fromUtf8(velmora::build::kVersion));
    harness.click(harness.visibleItem(c.button));
    // The fake records the address whatever it answers, so this also holds for the cases in which
    // opening fails.
    ASSERT_TRUE(harness.waitUntil([&] { return !harness.urlLauncher.openedUrls.isEmpty(); }));
    const QString expected = QString::fromLatin1(c.button) == "legalPrivacy"
                                 ? LegalLinksController::privacyUrl()
                                 : LegalLinksController::termsUrl();
    // The list must hold exactly one address, so a click that launched twice would fail too.
    EXPECT_EQ(harness.urlLauncher.openedUrls, QStringList{expected});
    // A refusal and an error lead to the same message; for the user there is no difference.
    if (c.snackBar) {
        ASSERT_TRUE(harness.waitUntil([&] { return shown("snackBarText"); }));
        EXPECT_EQ(textOf("snackBarText"), "Unable to open this link.");
    } else {
        // When no message is expected, allow it some time to show up before deciding that it did
        // not.
        harness.settle(200);
        EXPECT_FALSE(shown("snackBarText"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AboutSheetLinks,
    ::testing::Values(
        LinkCase{"legalPrivacy", FakeUrlLauncher::Answer::Opened, false},
        LinkCase{"legalTerms", FakeUrlLauncher::Answer::Opened, false},
        LinkCase{"legalTerms", FakeUrlLauncher::Answer::NotOpened, true},
        LinkCase{"legalPrivacy", FakeUrlLauncher::Answer::Error, true}));

TEST(LegalLinks, PagesLieOnTheMakersSite) {
    const QString site = QString::fromUtf8(velmora::build::kMakerUrl);
    // The expected start comes from the build settings, so the test follows a changed site
    // address.
    EXPECT_TRUE(LegalLinksController::privacyUrl().startsWith(site));
    EXPECT_TRUE(LegalLinksController::privacyUrl().endsWith("/privacy/"));
    EXPECT_TRUE(LegalLinksController::termsUrl().endsWith("/terms/"));
    // Joining a site address that ends in a slash with a path that begins with one would give a
    // double slash here.
    EXPECT_FALSE(LegalLinksController::termsUrl().contains("//terms"));
}

TEST(OpenExternalLink, OnlyWebLinksReachTheBrowser) {
    // openExternalLink is not handed this object, so the fake has to be the launcher in use for as
    // long as it exists.
    FakeUrlLauncher launcher;
    const struct {
        const char* url;
        bool sent;
    } cases[] = {
        {"https://example.com/a?b=c", true}, {"http://example.com", true},
        {"HTTPS://example.com", true},       {"ftp://example.com/file", false},
        {"javascript:alert(1)", false},      {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false}, {"https://", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that the count below belongs to this link alone.
        launcher.openedUrls.clear();
        // The call returns a task; runTask runs it to its end so the result can be compared at
        // once.
        const bool opened = velmora::testing::runTask(
            openExternalLink(nullptr, QString::fromLatin1(c.url)));
        EXPECT_EQ(opened, c.sent) << c.url;
        EXPECT_EQ(launcher.openedUrls.size(), c.sent ? 1 : 0) << c.url;
    }
}

} // namespace
