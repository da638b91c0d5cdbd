/*
 * Drives the history screen in a loaded app: entries are written into the fake preferences, the
 * screen is opened through the home button, and visible items are looked up by object name. The
 * tests cover grouping, plain-text display, the options dialog by mouse and keyboard, clearing, a
 * store that refuses writes, and scrolling by keys. Since the interface changes over time, a test
 * waits for an expected item, and lets a fixed time pass before checking that something did not
 * appear.
 */
#include "app/services/cosmetic_service.h"
#include "app/services/history_service.h"
#include "app/ui/navigation/navigator.h"
#include "screen_harness.h"

#include "app/home/history_screen_state.h"
#include "app/ui/navigation/key_scroll.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace velmora;
using velmora::testing::ScreenHarness;

namespace {

// Stored entries as the history store keeps them (ids are repaired on read).
QString storedHistory(const nlohmann::ordered_json& entries) {
    // The whole list is a single JSON string under one key, not one preference per entry.
    return QString::fromStdString(entries.dump());
}

// Converting to UTC first makes Qt end the text with Z, the same form as the fixed stamps in the
// tests.
QString isoUtc(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Installs its own CosmeticService as the global instance for each test. TearDown clears the
// pointer before the members are destroyed, so it never outlives the object it points to.
class HistoryScreenView : public ::testing::Test {
protected:
    void SetUp() override { CosmeticService::setInstance(&cosmetics); }
    void TearDown() override { CosmeticService::setInstance(nullptr); }

    // Seeds the store before the app loads, then goes to the history screen as a user would. An
    // ASSERT in here ends only this helper, not the test that called it, so the tests check again
    // for the items they need.
    void openHistory(const nlohmann::ordered_json& entries) {
        // For an empty list the key is left out, so the screen meets a store that has never held
        // history rather than a stored empty array.
        if (!entries.empty()) {
            harness.preferences.values.insert(HistoryService::kEntriesKey, storedHistory(entries));
        }
        harness.loadApp(800, 900);
        harness.click(harness.visibleItem("home_history"));
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("historyScreen") != nullptr; }));
        // The screen item can be there before its content, so wait until either the list or the
        // empty state shows.
        ASSERT_TRUE(harness.waitUntil([&] {
            return harness.visibleItem("history_list") || harness.visibleItem("history_empty");
        }));
        harness.settle();
        // Keys go to the active window only, and on a loaded display the
        // activation can come after the first key a case sends.
        harness.activate();
    }

    // The tests compare this list with the order on screen, so it depends on visibleItems
    // returning items from top to bottom.
    QStringList texts(const QString& name) {
        QStringList found;
        for (QQuickItem* item : harness.visibleItems(name)) {
            found << item->property("text").toString();
        }
        return found;
    }

    ScreenHarness harness;
    CosmeticService cosmetics;
};

TEST_F(HistoryScreenView, EmptyHistoryShowsTheEmptyState) {
    openHistory(nlohmann::ordered_json::array());
    QQuickItem* empty = harness.visibleItem("history_empty");
    ASSERT_NE(empty, nullptr);
    QStringList labels;
    // Looks only at direct children; wrapping the labels in another item would hide them from this
    // check.
    for (QQuickItem* child : empty->childItems()) {
        labels << child->property("text").toString();
    }
    EXPECT_TRUE(labels.contains("No history yet"));
    EXPECT_TRUE(labels.contains("Your decisions will appear here"));
    EXPECT_EQ(harness.visibleItem("history_list"), nullptr);
}

TEST_F(HistoryScreenView, GroupsByLocalDayNewestFirst) {
    // The screen takes its current day from the real clock, so the entries for Today and Yesterday
    // must be made from it too. The other two are fixed dates in the past, whose expected times,
    // such as 12:30 AM for 00:30 UTC, hold only when the local zone is at UTC.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime yesterday = now.addDays(-1);
    openHistory(nlohmann::ordered_json::array({
        {{"type", "coin"}, {"result", "HEADS"}, {"timestamp", isoUtc(now).toStdString()}},
        {{"type", "dice_craps"}, {"result", "Seven out"},
         {"timestamp", isoUtc(yesterday).toStdString()}},
        {{"type", "wheel"}, {"result", "Pizza"}, {"timestamp", "2025-03-08T00:30:00.000Z"}},
        {{"type", "lucky_ladder"}, {"result", "Fate wins"}, {"timestamp", "2025-03-07T23:30:00.000Z"}},
    }));
    EXPECT_EQ(texts("history_group_label"),
              (QStringList{"Today", "Yesterday", "3/8/2025", "3/7/2025"}));
    EXPECT_EQ(texts("history_row_result"), (QStringList{"HEADS", "Seven out", "Pizza", "Fate wins"}));
    // The times of the first two rows depend on the clock, so only the type part of the second is
    // compared, while the two fixed rows are compared in full.
    const QStringList subtitles = texts("history_row_subtitle");
    ASSERT_EQ(subtitles.size(), 4);
    EXPECT_TRUE(subtitles[1].startsWith("Dice_craps · "));
    EXPECT_EQ(subtitles[2], "Wheel · 12:30 AM");
    EXPECT_EQ(subtitles[3], "Lucky_ladder · 11:30 PM");
    // dice_craps has no style of its own and shows the generic history icon.
    EXPECT_EQ(texts("history_row_icon"), (QStringList{"monetization_on", "history", "pie_chart", "stairs"}));
}

TEST_F(HistoryScreenView, MarkupInResultsAndOptionsIsShownAsText) {
    // Holds tags and an entity, so rich text would show bold letters, a bare ampersand and an
    // image instead of these characters.
    const std::string markup = "<b>Bold</b> &amp; <img src=x>";
    openHistory(nlohmann::ordered_json::array({
        {{"type", "duel"}, {"result", markup}, {"timestamp", "2025-03-08T00:30:00.000Z"},
         {"options", {markup, "<i>Tea</i>"}}},
    }));
    QQuickItem* result = harness.visibleItem("history_row_result");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->property("text").toString(), QString::fromStdString(markup));
    // The text property returns the raw string even when it is drawn as rich text; only the format
    // proves that the markup is shown literally.
    EXPECT_EQ(result->property("textFormat").toInt(), Qt::PlainText);

    harness.click(harness.visibleItem("history_row"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("dialogMessage") != nullptr; }));
    QQuickItem* title = harness.visibleItem("dialogTitle");
    QQuickItem* message = harness.visibleItem("dialogMessage");
    EXPECT_EQ(title->property("text").toString(), QString::fromStdString(markup));
    EXPECT_EQ(title->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(message->property("text").toString(),
              QString::fromStdString("Options: " + markup + ", <i>Tea</i>"));
    EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
}

TEST_F(HistoryScreenView, OnlyRowsWithOptionsOpenTheDialog) {
    openHistory(nlohmann::ordered_json::array({
        {{"type", "coin"}, {"result", "TAILS"}, {"timestamp", "2025-03-08T10:00:00.000Z"}},
        {{"type", "duel"}, {"result", "Tea"}, {"timestamp", "2025-03-08T09:00:00.000Z"},
         {"options", {"Tea", "Coffee"}}},
    }));
    const auto rows = harness.visibleItems("history_row");
    ASSERT_EQ(rows.size(), 2);
    harness.click(rows[0]);
    // There is no event to wait for when nothing should happen, so give a wrongly opened dialog
    // time to appear.
    harness.settle(300);
    EXPECT_EQ(harness.visibleItem("dialogMessage"), nullptr);

    harness.click(rows[1]);
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("dialogMessage") != nullptr; }));
    EXPECT_EQ(harness.visibleItem("dialogTitle")->property("text").toString(), "Tea");
    EXPECT_EQ(harness.visibleItem("dialogMessage")->property("text").toString(),
              "Options: Tea, Coffee");
    harness.click(harness.visibleItem("history_options_ok"));
    EXPECT_TRUE(harness.waitUntil([&] { return harness.visibleItem("dialogMessage") == nullptr; }));
}

TEST_F(HistoryScreenView, RowsWithOptionsOpenFromTheKeyboard) {
    openHistory(nlohmann::ordered_json::array({
        {{"type", "coin"}, {"result", "TAILS"}, {"timestamp", "2025-03-08T10:00:00.000Z"}},
        {{"type", "duel"}, {"result", "Tea"}, {"timestamp", "2025-03-08T09:00:00.000Z"},
         {"options", {"Tea", "Coffee"}}},
    }));
    const auto rows = harness.visibleItems("history_row");
    ASSERT_EQ(rows.size(), 2);
    // A row without options does nothing when pressed, so Tab must skip it.
    EXPECT_FALSE(rows[0]->activeFocusOnTab());
    ASSERT_TRUE(rows[1]->activeFocusOnTab());

    // How many controls come before the row is left open. The limit of 12 ends the search if focus
    // never gets there.
    bool reached = false;
    for (int i = 0; i < 12 && !reached; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        reached = rows[1]->hasActiveFocus();
    }
    ASSERT_TRUE(reached) << "Tab never reached the row with options";

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(harness.window(), key);
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("dialogMessage") != nullptr; }))
            << "key " << key;
        EXPECT_EQ(harness.visibleItem("dialogMessage")->property("text").toString(),
                  "Options: Tea, Coffee");
        harness.click(harness.visibleItem("history_options_ok"));
        ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("dialogMessage") == nullptr; }));
        // Closing the dialog with a click may leave focus elsewhere; the next key in the loop has
        // to reach the row again.
        rows[1]->forceActiveFocus();
    }
}

TEST_F(HistoryScreenView, ClearAllAsksFirst) {
    openHistory(nlohmann::ordered_json::array({
        {{"type", "coin"}, {"result", "HEADS"}, {"timestamp", "2025-03-08T10:00:00.000Z"}},
        {{"type", "dice"}, {"result", "12"}, {"timestamp", "2025-03-07T10:00:00.000Z"}},
    }));
    harness.click(harness.visibleItem("history_clear_all"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("history_clear_cancel") != nullptr; }));
    EXPECT_EQ(harness.visibleItem("dialogTitle")->property("text").toString(), "Clear History");
    EXPECT_EQ(harness.visibleItem("dialogMessage")->property("text").toString(),
              "Delete all history entries?");
    // Cancelling must leave both the rows on screen and the stored key alone, so both are checked.
    harness.click(harness.visibleItem("history_clear_cancel"));
    harness.settle();
    EXPECT_EQ(harness.visibleItems("history_row").size(), 2);
    EXPECT_TRUE(harness.preferences.values.contains(HistoryService::kEntriesKey));

    harness.click(harness.visibleItem("history_clear_all"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("history_clear_confirm") != nullptr; }));
    harness.click(harness.visibleItem("history_clear_confirm"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("history_empty") != nullptr; }));
    EXPECT_TRUE(harness.visibleItems("history_row").isEmpty());
    // Clearing removes the key itself instead of storing an empty list, which brings the store
    // back to the state openHistory uses for no entries.
    EXPECT_FALSE(harness.preferences.values.contains(HistoryService::kEntriesKey));
}

TEST_F(HistoryScreenView, UnwritableStoreKeepsEntriesShownAndAFailedClearSaysSo) {
    // Neither entry has its id yet, so reading wants to write a repair.
    harness.preferences.failWrites = true;
    openHistory(nlohmann::ordered_json::array({
        {{"type", "coin"}, {"result", "HEADS"}, {"timestamp", "2025-03-08T10:00:00.000Z"}},
        {{"type", "dice"}, {"result", "12"}, {"timestamp", "2025-03-07T10:00:00.000Z"}},
    }));
    EXPECT_EQ(harness.visibleItem("history_empty"), nullptr);
    EXPECT_EQ(harness.visibleItems("history_row").size(), 2);

    // Created before the click, because a spy records only signals sent during its lifetime.
    QSignalSpy snacks(&Navigator::instance(), &Navigator::snackBarRequested);
    harness.click(harness.visibleItem("history_clear_all"));
    ASSERT_TRUE(harness.waitUntil([&] { return harness.visibleItem("history_clear_confirm") != nullptr; }));
    harness.click(harness.visibleItem("history_clear_confirm"));
    ASSERT_TRUE(harness.waitUntil([&] { return snacks.count() > 0; }));
    EXPECT_EQ(snacks.last()[0].toString(), HistoryScreenState::kClearFailedText);
    harness.settle();
    // A failed clear must not empty the screen while the entries are still in the store.
    EXPECT_EQ(harness.visibleItems("history_row").size(), 2);
    EXPECT_TRUE(harness.preferences.values.contains(HistoryService::kEntriesKey));
}

TEST_F(HistoryScreenView, ArrowAndPageKeysScrollTheList) {
    auto entries = nlohmann::ordered_json::array();
    // Thirty rows make the list more than two pages long, which the check after End relies on. The
    // stamps run back one minute per row, so a run shortly after midnight spreads them over two
    // day groups; the scroll checks do not care.
    for (int i = 0; i < 30; ++i) {
        entries.push_back({{"type", "coin"},
                           {"result", "R" + std::to_string(i)},
                           {"timestamp", isoUtc(QDateTime::currentDateTimeUtc().addSecs(-60 * i)).toStdString()}});
    }
    openHistory(entries);
    QQuickItem* list = harness.visibleItem("history_list");
    ASSERT_NE(list, nullptr);
    const auto y = [&] { return list->property("contentY").toDouble(); };
    // Positions are compared with the starting value because the content of a list need not begin
    // at 0.
    const double top = y();
    const auto key = [&](Qt::Key k) {
        QTest::keyClick(harness.window(), k);
        harness.settle(50);
    };
    key(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(y(), top + KeyScroll::kArrowStep);
    // One Up undoes the Down; the second would go above the start and must be stopped there.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_DOUBLE_EQ(y(), top) << "stops at the top";
    key(Qt::Key_PageDown);
    // A page is the visible height less one arrow step, so a strip of the old page stays in view.
    EXPECT_DOUBLE_EQ(y(), top + list->height() - KeyScroll::kArrowStep);
    key(Qt::Key_End);
    const double bottom = y();
    // The end lies more than a full page below the start, so the PageDown above was not cut short
    // by the bottom.
    EXPECT_GT(bottom, top + list->height());
    key(Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(y(), bottom) << "stops at the bottom";
    key(Qt::Key_Home);
    EXPECT_DOUBLE_EQ(y(), top);
}

} // namespace
