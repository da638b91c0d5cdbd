// The adventure screen in a real window: reached from its home card, the
// keyboard path from the destination field through the tuning to the
// guestbook, memories drawn as plain text, and the notice as an alert.
#include "app/adventure/adventure_guestbook_service.h"
#include "app/services/cosmetic_service.h"
#include "app/home/screen_harness.h"

#include <QQmlProperty>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

// Runs the adventure screen inside the loaded app and drives it with real key and mouse events.
// SetUp installs the cosmetic service, loads the app, clicks the home card and waits for the
// destination field, so each test starts on the open page. The tests then move with tabTo, enter
// text with type, and poll through waitUntil, because sheets, chips and notices show up some time
// after the event that causes them. Expectations read properties of items found by object name.
class AdventureScreenView : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before loadApp so the service is there while the app starts. The pointer
        // refers to a fixture member, which is why TearDown resets it before that member is
        // destroyed.
        CosmeticService::setInstance(&cosmetics);
        harness.loadApp(1280, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_card_tap_adventure")));
        ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureLocationField"); }));
        harness.settle(600);
        harness.activate();
    }
    void TearDown() override { CosmeticService::setInstance(nullptr); }

    bool shown(const char* name) { return harness.visibleItem(QString::fromLatin1(name)) != nullptr; }
    QQuickItem* focused() const { return harness.window()->activeFocusItem(); }
    // Presses Tab until the named item (or a child of it) has the focus.
    bool tabTo(const char* name, int limit = 40) {
        // Focus is checked before each Tab, so a limit of 1 means the item must already have the
        // focus. The focus after the last Tab is not looked at: a limit of 40 allows 39 useful
        // presses.
        for (int i = 0; i < limit; ++i) {
            // Focus can sit on an inner item of a control, so the search climbs the parents until
            // a name matches.
            for (QQuickItem* item = focused(); item != nullptr; item = item->parentItem()) {
                if (item->objectName() == QLatin1String(name)) {
                    return true;
                }
            }
            QTest::keyClick(harness.window(), Qt::Key_Tab);
        }
        return false;
    }
    void type(const QString& text) {
        for (const QChar c : text) {
            // Each character is sent as one key through Latin-1, so text typed here has to stay
            // within that range.
            QTest::keyClick(harness.window(), c.toLatin1());
        }
    }

    CosmeticService cosmetics;
    ScreenHarness harness;
};

TEST_F(AdventureScreenView, TheKeyboardReachesEveryControlAndSavesAMemory) {
    // The field has the focus when the page opens.
    ASSERT_TRUE(tabTo("adventureLocationField", 1));
    type(QStringLiteral("Kyoto"));
    // Reads the location from the screen's state object rather than the field, which proves the
    // typed text got past the input item.
    EXPECT_EQ(harness.item(QStringLiteral("adventureScreen"))->property("screenState").value<QObject*>()
                  ->property("location").toString(),
              QStringLiteral("Kyoto"));
    // The offline notice appears as an alert after the wait.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureNotice"); }, 3000));
    EXPECT_EQ(harness.visibleItem(QStringLiteral("adventureNoticeText"))->property("text").toString(),
              QStringLiteral("Live place suggestions are offline. “Kyoto” is still ready as a manual destination."));

    // Tuning opens from the keyboard; a vibe chip is chosen with Space.
    ASSERT_TRUE(tabTo("adventureTuningHeader"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // The chip has to be visible before tabTo can reach it, so wait for the section to open first.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureVibe1"); }));
    ASSERT_TRUE(tabTo("adventureVibe1"));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    // The item is looked up once and kept; the polls below read its text afresh each time, since
    // it changes after each choice.
    QObject* summary = harness.visibleItem(QStringLiteral("adventureTuningSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(harness.waitUntil([&] {
        return summary->property("text").toString() == QStringLiteral("🍜 Eat  •  Anyone  •  Mix");
    }));
    ASSERT_TRUE(tabTo("adventureFate2"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    // Only the ending is compared: the choice of fate replaces "Mix" with "Wild" in the last part
    // of the summary.
    EXPECT_TRUE(harness.waitUntil([&] { return summary->property("text").toString().endsWith(QStringLiteral("Wild")); }));
    ASSERT_TRUE(tabTo("adventureFindButton"));
    harness.settle(300);
    const QString shots = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    EXPECT_TRUE(harness.window()->grabWindow().save(shots + QStringLiteral("/adventure_tuning.png"), "PNG", 20));

    // The guestbook from the app bar: name, note, three stars, save.
    ASSERT_TRUE(tabTo("adventureGuestbookButton"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureGuestbookEmpty"); }));
    harness.settle(300);
    // Limit 1 again: the note field must take the focus by itself when the sheet opens.
    ASSERT_TRUE(tabTo("adventureGuestbookNote", 1));
    type(QStringLiteral("<b>Tea</b> at dawn"));
    ASSERT_TRUE(tabTo("adventureStar3"));
    QTest::keyClick(harness.window(), Qt::Key_Space);
    ASSERT_TRUE(tabTo("adventureGuestbookSave"));
    QTest::keyClick(harness.window(), Qt::Key_Return);
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureGuestbookEntryNote"); }));
    QQuickItem* note = harness.visibleItem(QStringLiteral("adventureGuestbookEntryNote"));
    EXPECT_EQ(note->property("text").toString(), QStringLiteral("<b>Tea</b> at dawn"));
    // The text property holds the tags whether or not they are rendered, so the format must be
    // checked too; PlainText is what makes "<b>" appear literally.
    EXPECT_EQ(note->property("textFormat").toInt(), int(Qt::PlainText));
    // No name was typed, so the title falls back to "Guest"; the third star gives three star
    // signs.
    EXPECT_EQ(harness.visibleItem(QStringLiteral("adventureGuestbookEntryTitle"))->property("text").toString(),
              QStringLiteral("Guest  ★★★"));
    // Saving empties the note field, ready for the next entry.
    EXPECT_EQ(harness.item(QStringLiteral("adventureGuestbookNote"))->property("text").toString(), QString());
    // The entry must also reach the preferences store, not just the list on screen.
    EXPECT_TRUE(harness.preferences.values.contains(AdventureGuestbookService::Keys::entries));

    // Escape closes the sheet; the page is still there.
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.waitUntil([&] { return !shown("adventureGuestbookEntryNote"); }));
    EXPECT_TRUE(shown("adventureFindButton"));
}

TEST_F(AdventureScreenView, SavedPlacesShowTheirEmptyTextAndTheFieldClears) {
    harness.click(harness.visibleItem(QStringLiteral("adventureSavedButton")));
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureSavedEmpty"); }));
    QTest::keyClick(harness.window(), Qt::Key_Escape);
    EXPECT_TRUE(harness.waitUntil([&] { return !shown("adventureSavedEmpty"); }));

    // The click gives the field the focus; without it the typed keys would go elsewhere.
    harness.click(harness.visibleItem(QStringLiteral("adventureLocationField")));
    type(QStringLiteral("Oslo"));
    // The clear button is waited for after typing, as it is needed for the next click.
    ASSERT_TRUE(harness.waitUntil([&] { return shown("adventureClearButton"); }));
    harness.click(harness.visibleItem(QStringLiteral("adventureClearButton")));
    EXPECT_TRUE(harness.waitUntil([&] {
        return harness.item(QStringLiteral("adventureLocationField"))->property("text").toString().isEmpty();
    }));
    EXPECT_FALSE(shown("adventureNotice"));
}

} // namespace
