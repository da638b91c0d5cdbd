/*
 * Takes PNG pictures of the app in a set of states, one run for all of them. A block builds a
 * ScreenHarness, loads the app at a window size, clicks or tabs to the wanted state by object
 * name, and hands the harness to save. The harness lives only as long as its block, so its window
 * and preferences are gone before the next block starts. Failed saves are gathered in one flag,
 * which lets later scenes still run and decides the exit code.
 */
#include "app/services/history_service.h"
#include "screen_harness.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickStyle>
#include <QQuickItem>
#include <QTest>

#include <nlohmann/json.hpp>

#include <iostream>

// Has to stay at global scope: inside the namespace below it would declare a different function,
// and the call in main would not link.
void qml_register_types_Velmora_App();

using velmora::testing::ScreenHarness;

namespace {

// Waits for transitions to end before grabbing. The folder must already exist, since QImage::save
// does not create it and the scene then counts as failed.
bool save(ScreenHarness& harness, const QDir& folder, const QString& name) {
    harness.settle(600);
    // The grab is in device pixels, so at a scale factor of 2 a 1280x800 window prints as
    // 2560x1600.
    const QImage image = harness.window()->grabWindow();
    const QString path = folder.filePath(name);
    if (image.isNull() || !image.save(path)) {
        std::cerr << "could not write " << path.toStdString() << "\n";
        return false;
    }
    std::cout << path.toStdString() << " " << image.width() << "x" << image.height() << "\n";
    return true;
}

// Keeps entries recent whenever the program runs. In UTC, so the text ends in Z: at 12:00:00.000Z,
// 50 minutes gives 11:10:00.000Z of the same day.
std::string stampMinutesAgo(int minutes) {
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(Qt::ISODateWithMs).toStdString();
}

} // namespace

// Renders the home page at two window sizes and the history page with entries.
int main(int argc, char** argv) {
    // Qt removes its own options, such as -platform, from argc and argv here, so the count below
    // sees only the folders.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: home_screenshots <output folder>\n";
        return 2;
    }
    qml_register_types_Velmora_App();
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    {
        ScreenHarness harness;
        harness.loadApp(1280, 800);
        // With &= the call is made even when ok is already false; && would skip the remaining
        // pictures.
        ok &= save(harness, folder, QStringLiteral("home-1280x800.png"));
    }
    {
        ScreenHarness harness;
        harness.loadApp(400, 800);
        ok &= save(harness, folder, QStringLiteral("home-400x800.png"));
    }
    {
        ScreenHarness harness;
        // A braced list turns into an object only if each element is a pair starting with a
        // string, so the options lists become plain arrays, even the one with two names.
        const nlohmann::ordered_json entries = nlohmann::ordered_json::array({
            {{"type", "coin"}, {"result", "HEADS"}, {"timestamp", stampMinutesAgo(5)}},
            {{"type", "wheel"}, {"result", "Thai curry"}, {"timestamp", stampMinutesAgo(50)},
             {"options", {"Pizza", "Sushi", "Thai curry", "Tacos"}}},
            {{"type", "duel"}, {"result", "Beach day"}, {"timestamp", stampMinutesAgo(60 * 26)},
             {"options", {"Beach day", "Museum"}}},
            {{"type", "dice"}, {"result", "4 + 6 = 10"}, {"timestamp", stampMinutesAgo(60 * 27)}},
            {{"type", "bracket"}, {"result", "The Grand Budapest Hotel"},
             {"timestamp", "2025-03-07T21:05:00.000Z"},
             {"options", {"Alien", "Heat", "Amélie", "The Grand Budapest Hotel"}}},
            {{"type", "lucky_ladder"}, {"result", "You beat Fate"}, {"timestamp", "2025-03-07T18:40:00.000Z"}},
            {{"type", "dice_craps"}, {"result", "Natural 7"}, {"timestamp", "2025-03-06T11:15:00.000Z"}},
        });
        harness.preferences.values.insert(velmora::HistoryService::kEntriesKey,
                                          QString::fromStdString(entries.dump()));
        harness.loadApp(800, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_history")));
        ok &= save(harness, folder, QStringLiteral("history.png"));
    }
    {
        // A card reached by keyboard shows its focus ring.
        ScreenHarness harness;
        harness.loadApp(1280, 800);
        QQuickItem* card = harness.visibleItem(QStringLiteral("home_card_wheel"));
        harness.activate();
        // Stops as soon as the card has focus, and after 30 presses at most, so a broken tab order
        // cannot hang the run.
        for (int i = 0; i < 30 && card != nullptr && !card->hasActiveFocus(); ++i) {
            QTest::keyClick(harness.window(), Qt::Key_Tab);
        }
        harness.settle();
        // No picture is written without the focus, as it would show the card without its ring.
        if (card == nullptr || !card->hasActiveFocus()) {
            std::cerr << "Tab never reached the Wheel card\n";
            ok = false;
        } else {
            ok &= save(harness, folder, QStringLiteral("home-keyboard-focus.png"));
        }
    }
    {
        // A dialog over the home page: dark veil, rounded surface, "Got it" as written.
        ScreenHarness harness;
        harness.loadApp(1280, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_card_info_duel")));
        ok &= save(harness, folder, QStringLiteral("dialog-card-info.png"));
    }
    {
        ScreenHarness harness;
        harness.loadApp(1280, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_about")));
        ok &= save(harness, folder, QStringLiteral("about-sheet.png"));
    }
    {
        // A long history scrolled part-way: rows stop under the app bar, emoji in colour.
        ScreenHarness harness;
        auto entries = nlohmann::ordered_json::array();
        // These bytes must be UTF-8 in the built program, because dump() throws on invalid UTF-8.
        const char* results[] = {"⚔️ Knight wins", "Thai curry", "HEADS", "🏆 Alien", "7 + 5 = 12",
                                 "You beat Fate", "Museum", "TAILS", "☕ Coffee first", "Tacos"};
        for (int i = 0; i < 24; ++i) {
            // Types repeat every 3 rows and results every 10, so a pair would first recur after 30
            // and all 24 rows differ. Ages run from 3 minutes at i = 0 to 37 * 23 + 3 = 854
            // minutes, newest first.
            entries.push_back({{"type", i % 3 == 0 ? "quest_roll" : (i % 3 == 1 ? "wheel" : "coin")},
                               {"result", results[i % 10]},
                               {"timestamp", stampMinutesAgo(37 * i + 3)}});
        }
        harness.preferences.values.insert(velmora::HistoryService::kEntriesKey,
                                          QString::fromStdString(entries.dump()));
        harness.loadApp(800, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_history")));
        harness.settle(500);
        if (QQuickItem* list = harness.visibleItem(QStringLiteral("history_list"))) {
            list->setProperty("contentY", 430);
        }
        ok &= save(harness, folder, QStringLiteral("history-scrolled.png"));
    }
    if (argc > 2) {
        // Extra views for a look by eye; not committed.
        const QDir extra(QString::fromLocal8Bit(argv[2]));
        ScreenHarness harness;
        harness.loadApp(1280, 800);
        harness.click(harness.visibleItem(QStringLiteral("home_themes")));
        harness.settle(300);
        harness.click(harness.visibleItem(QStringLiteral("theme_use_neon")));
        ok &= save(harness, extra, QStringLiteral("themes.png"));
        ScreenHarness narrow;
        narrow.loadApp(400, 800);
        narrow.click(narrow.visibleItem(QStringLiteral("home_more")));
        ok &= save(narrow, extra, QStringLiteral("more.png"));
        // The entry is inside the menu opened by the click on home_more; the save in between also
        // gives that menu time to open.
        narrow.click(narrow.visibleItem(QStringLiteral("home_menu_about")));
        ok &= save(narrow, extra, QStringLiteral("about.png"));
        ScreenHarness info;
        info.loadApp(400, 800);
        info.click(info.visibleItem(QStringLiteral("home_card_info_snap")));
        ok &= save(info, extra, QStringLiteral("info.png"));
    }
    return ok ? 0 : 1;
}
