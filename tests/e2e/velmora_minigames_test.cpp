// Plays mini games in the real Velmora program under X with XTest pointer and
// key input (a bracket to its champion, a duel to its goal, a lucky ladder
// race to its finish) and checks the history entry the program stored. Where to click comes from the same views
// laid out in this process at the program's window size.
#include "app/home/screen_harness.h"
#include "e2e/e2e_layout.h"
#include "e2e/velmora_x_session.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

void qml_register_types_Velmora_App();

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

using velmora::testing::storedHistory;

QPoint centreOf(velmora::testing::ScreenHarness& harness, const QString& name) {
    return velmora::testing::centreOfShown(harness, name);
}

} // namespace

// The real program in its own configuration folder, driven through XTEST.
class VelmoraMinigames : public ::testing::Test {
protected:
    static constexpr unsigned kReturnKeysym = 0xff0d;
    static constexpr unsigned kSpaceKeysym = 0x20;

    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.ladder.debug=true"));
        velmora = std::make_unique<VelmoraProcess>(config.path(), env);
        ASSERT_TRUE(x.isConnected());
        window = x.waitForWindow(QStringLiteral("Velmora"), 30000);
        ASSERT_TRUE(window.has_value()) << velmora->drain().toStdString();
        QTest::qWait(1500);
    }

    void click(QPoint inWindow, int waitMs) {
        x.click(*window, inWindow);
        QTest::qWait(waitMs);
    }

    void pressReturn() { x.key(kReturnKeysym); }

    // How many lines of the ladder's debug category hold `text` so far.
    static int logCount(const QString& output, const QString& text) {
        return static_cast<int>(output.count(QStringLiteral("velmora.ladder: ") + text));
    }
    int logCount(const QString& text) { return logCount(velmora->drain(), text); }

    // Closes the window like a user and reads the history the program stored.
    nlohmann::json closeAndReadHistory() {
        bool finished = false;
        for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
            x.requestClose(window->id);
            finished = velmora->process.waitForFinished(1000);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(velmora->process.exitCode(), 0) << velmora->drain().toStdString();
        return storedHistory(config.path());
    }

    QTemporaryDir config;
    XSession x;
    std::unique_ptr<VelmoraProcess> velmora;
    std::optional<XWindow> window;
};

TEST_F(VelmoraMinigames, ABracketPlayedWithThePointerIsStoredInTheHistory) {
    // Where the card, START BRACKET and the left card stand at this window size;
    // the layout window closes before the program gets the pointer.
    QPoint card, start, left;
    {
        velmora::testing::ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        card = centreOf(layout, QStringLiteral("home_card_tap_bracket"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_bracket")));
        layout.settle(600);
        start = centreOf(layout, QStringLiteral("bracket_start"));
        layout.click(layout.visibleItem(QStringLiteral("bracket_start")));
        layout.settle(600);
        left = centreOf(layout, QStringLiteral("bracket_card_left"));
    }
    ASSERT_GE(std::min({card.x(), start.x(), left.x()}), 0);
    QTest::qWait(500);

    click(card, 1000);
    click(start, 1000);
    // Eight foods: seven matches, each won by the left card. A click that lands
    // while a view still fades in is not taken, so a few spare clicks follow;
    // on the champion view that spot holds no control.
    for (int click_ = 0; click_ < 10; ++click_) {
        click(left, 900);
    }

    const nlohmann::json history = closeAndReadHistory();
    ASSERT_TRUE(history.is_array() && !history.empty()) << velmora->drain().toStdString();
    EXPECT_EQ(history[0]["type"], "bracket");
    EXPECT_EQ(history[0]["options"].size(), 8u);
}

TEST_F(VelmoraMinigames, ADuelStartedFromTheKeyboardEndsInTheHistory) {
    QPoint card, field;
    {
        velmora::testing::ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        card = centreOf(layout, QStringLiteral("home_card_tap_duel"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_duel")));
        layout.settle(600);
        const bool wide = layout.visibleItem(QStringLiteral("duel_option_a_wide_input")) != nullptr;
        field = centreOf(layout, wide ? QStringLiteral("duel_option_a_wide_input")
                                      : QStringLiteral("duel_option_a_input"));
    }
    ASSERT_GE(std::min(card.x(), field.x()), 0);
    QTest::qWait(500);

    click(card, 1000);
    click(field, 300);
    pressReturn();
    // Unstruck, the served puck reaches a goal within a few seconds.
    QTest::qWait(6000);

    const nlohmann::json history = closeAndReadHistory();
    ASSERT_TRUE(history.is_array() && !history.empty()) << velmora->drain().toStdString();
    EXPECT_EQ(history[0]["type"], "duel");
    EXPECT_EQ(history[0]["options"], nlohmann::json::array({"Option A", "Option B"}));
}

TEST_F(VelmoraMinigames, ALuckyLadderRaceTappedToItsFinishIsStored) {
    QPoint card, tile, die;
    {
        velmora::testing::ScreenHarness layout;
        layout.loadApp(window->geometry.width(), window->geometry.height());
        card = centreOf(layout, QStringLiteral("home_card_tap_time_wasters"));
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_time_wasters")));
        layout.settle(600);
        tile = centreOf(layout, QStringLiteral("timewasters_tile_lucky_ladder"));
        layout.click(layout.visibleItem(QStringLiteral("timewasters_tile_lucky_ladder")));
        layout.settle(600);
        die = centreOf(layout, QStringLiteral("ladder_die_panel"));
    }
    ASSERT_GE(std::min({card.x(), tile.x(), die.x()}), 0);
    QTest::qWait(500);

    click(card, 1000);
    click(tile, 1000);
    // The first round goes from the keyboard (the page gives the die panel
    // the focus), the rest by taps. Each tap waits for the program to say the
    // die is the player's again, so a slow machine only makes the race longer;
    // a tap before the die table has loaded is refused and tried again.
    x.focus(*window);
    bool finished = false;
    for (int round = 0; round < 80 && !finished; ++round) {
        const int started = logCount(QStringLiteral("round started"));
        const int turns = logCount(QStringLiteral("your turn"));
        const int stopped = logCount(QStringLiteral("round stopped"));
        bool taken = false;
        for (int tap = 0; tap < 20 && !taken; ++tap) {
            if (round == 0 && tap == 0) {
                x.key(kSpaceKeysym);
            } else {
                x.click(*window, die);
            }
            taken = velmora->waitForOutput(
                [&](const QString& read) { return logCount(read, QStringLiteral("round started")) > started; },
                3000);
        }
        ASSERT_TRUE(taken) << "round " << round << " never started\n" << velmora->drain().toStdString();
        const bool ended = velmora->waitForOutput(
            [&](const QString& read) {
                return logCount(read, QStringLiteral("your turn")) > turns ||
                       logCount(read, QStringLiteral("round stopped")) > stopped ||
                       logCount(read, QStringLiteral("race finished")) > 0;
            },
            60000);
        ASSERT_TRUE(ended) << "round " << round << " never ended\n" << velmora->drain().toStdString();
        finished = logCount(QStringLiteral("race finished")) > 0;
    }
    ASSERT_TRUE(finished) << velmora->drain().toStdString();
    // The finish is written by the history service after the log line.
    nlohmann::json history;
    for (int poll = 0; poll < 100; ++poll) {
        history = storedHistory(config.path());
        if (history.is_array() && !history.empty()) {
            break;
        }
        QTest::qWait(100);
    }

    history = closeAndReadHistory();
    ASSERT_TRUE(history.is_array() && !history.empty()) << velmora->drain().toStdString();
    EXPECT_EQ(history[0]["type"], "lucky_ladder");
    const auto& options = history[0]["options"];
    ASSERT_EQ(options.size(), 4u);
    const bool playerWon = options[0] == "You 24";
    EXPECT_TRUE(playerWon || options[1] == "Fate 24") << options.dump();
    const std::string result = history[0]["result"];
    EXPECT_EQ(playerWon, result.rfind("Fate claimed ", 0) != 0) << result;
    EXPECT_EQ(options[2].get<std::string>().rfind("Your rolls ", 0), 0u);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
