// Drives the real Velmora like a user: opens the Dice card, picks two d6,
// grabs the dice on the table and tosses them, checks the shown total against
// the history, plays craps to a verdict and walks the pages by keyboard.
// Screenshots go to docs/screenshots/.
#include "e2e/velmora_e2e_checks.h"
#include "e2e/velmora_x_session.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace velmora::testing;

void saveShot(const QImage& image, const char* name) {
    ASSERT_TRUE(saveScreenshot(image, QStringLiteral(VELMORA_SCREENSHOT_DIR), QString::fromLatin1(name)));
}

QList<StoredDecision> history(const QString& configHome) { return storedHistory(configHome); }

struct Shown {
    QString hero;
    QString history;
    QString status;
};

// The results the roll screen showed, oldest first.
QList<Shown> shownResults(const QString& output) {
    QList<Shown> results;
    static const QRegularExpression line(QStringLiteral("result shown: (.*) \\| (.*) \\| (.*)\\n"));
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const auto match = it.next();
        results << Shown{match.captured(1).trimmed(), match.captured(2).trimmed(), match.captured(3).trimmed()};
    }
    return results;
}

class DiceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.dice.debug=true"));
        velmora = std::make_unique<VelmoraProcess>(config.path(), env);
        ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora->output.toStdString();
        ASSERT_TRUE(x.isConnected());
        const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
        ASSERT_TRUE(found.has_value());
        window = *found;
        x.focus(window);
        size = window.geometry.size();
        QTest::qWait(800);
    }
    void TearDown() override {
        bool finished = false;
        for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
            x.requestClose(window.id);
            finished = velmora->process.waitForFinished(1000);
        }
        EXPECT_TRUE(finished);
    }

    QTemporaryDir config;
    std::unique_ptr<VelmoraProcess> velmora;
    XSession x;
    XWindow window;
    QSize size;
};

constexpr unsigned kTab = 0xff09;
constexpr unsigned kReturn = 0xff0d;
constexpr unsigned kSpace = 0x20;
constexpr unsigned kEscape = 0xff1b;

bool isVerdict(const QString& status) {
    return status.contains(QStringLiteral("craps")) || status.contains(QStringLiteral("natural")) ||
           status.contains(QStringLiteral("point made")) || status.contains(QStringLiteral("seven out"));
}

TEST_F(DiceEndToEnd, TossTwoD6ThenPlayCrapsToAVerdict) {
    const QImage home = x.grab(window);
    const QColor homeCard = home.pixelColor(size.width() / 8, size.height() * 3 / 4);
    // The Dice card: the first of the second row of the four-column grid.
    x.click(window, QPointF(size.width() / 8.0, size.height() * 0.75));
    ASSERT_TRUE(waitUntil([&] { return x.grab(window).pixelColor(size.width() / 8, size.height() * 3 / 4) != homeCard; },
                          10000));

    // Wide set-up page: the quick sets lie under their header at the top left.
    // A click while the page still slides in can miss: click until it takes.
    ASSERT_TRUE(waitUntil(
        [&] {
            x.click(window, QPointF(130, 127));
            return velmora->waitForOutput(QStringLiteral("set chosen: 2d6"), 1000);
        },
        10000))
        << velmora->output.toStdString();
    QTest::qWait(500);
    const QImage setup = x.grab(window);
    saveShot(setup, "dice_setup.png");
    // The throw button under the room tiles.
    x.click(window, QPointF(385, 706));
    ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("stage ready: Custom Dice"), 30000))
        << velmora->output.toStdString();
    QTest::qWait(1500);

    // Grab the dice in the arena (left of the side deck) and toss them up.
    const QRect arena(24, 100, 820, 660);
    const QPointF grab(440, 560);
    QList<QPointF> toss;
    for (int i = 0; i <= 8; ++i) {
        toss << grab + QPointF(6.0 * i, -36.0 * i);
    }
    x.drag(window, toss, 16);
    // A dragged toss throws harder than the button's 0.28.
    static const QRegularExpression tossed(QStringLiteral("roll started: 2d6 (0\\.[3-9]\\d*|1)\\n"));
    ASSERT_TRUE(waitUntil([&] { return tossed.match(velmora->drain()).hasMatch(); }, 10000))
        << velmora->output.toStdString();
    QTest::qWait(500);
    const QImage flight = x.grab(window);
    saveShot(flight, "dice_rolling.png");
    EXPECT_GT(distinctColours(flight, arena), 40) << "a blank 3D view in flight";

    ASSERT_TRUE(waitUntil([&] { return shownResults(velmora->drain()).size() == 1; }, 30000))
        << velmora->output.toStdString();
    ASSERT_TRUE(waitUntil([&] { return history(config.path()).size() == 1; }, 10000));
    const Shown first = shownResults(velmora->output).first();
    const StoredDecision stored = history(config.path()).first();
    EXPECT_EQ(stored.type, QStringLiteral("dice"));
    EXPECT_EQ(stored.result, first.history);
    static const QRegularExpression twoD6(QStringLiteral("^([1-6]) \\+ ([1-6]) = (\\d+) \\(2d6\\)$"));
    const auto parts = twoD6.match(stored.result);
    ASSERT_TRUE(parts.hasMatch()) << stored.result.toStdString() << "\n" << velmora->output.toStdString();
    EXPECT_EQ(parts.captured(1).toInt() + parts.captured(2).toInt(), parts.captured(3).toInt());
    EXPECT_EQ(first.hero, parts.captured(3)) << "the shown total is the one in the history";
    QTest::qWait(1500);
    saveShot(x.grab(window), "dice_result.png");

    // The set card opens the set-up page in pick mode (centred, no street
    // games): three d6 in the Street Cash room come back to the roll screen.
    x.click(window, QPointF(1072, 487));
    QTest::qWait(1500);
    x.click(window, QPointF(490, 127));
    QTest::qWait(300);
    x.click(window, QPointF(640, 610));
    QTest::qWait(300);
    x.click(window, QPointF(640, 706));
    ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("set picked: 3,0,0,0"), 10000))
        << velmora->output.toStdString();
    QTest::qWait(1200);

    // Escape returns to the set-up page; its Craps card opens the game.
    x.key(kEscape);
    QTest::qWait(1200);
    ASSERT_TRUE(waitUntil(
        [&] {
            x.click(window, QPointF(1016, 197));
            return velmora->waitForOutput(QStringLiteral("stage ready: Craps"), 5000);
        },
        30000))
        << velmora->output.toStdString();
    QTest::qWait(1200);

    // The arena has the focus: Space rolls until the round has a verdict.
    int rolls = 0;
    QString status;
    while (!isVerdict(status) && rolls < 40) {
        x.key(kSpace);
        ++rolls;
        ASSERT_TRUE(waitUntil([&] { return shownResults(velmora->drain()).size() == 1 + rolls; }, 30000))
            << "roll " << rolls << "\n" << velmora->output.toStdString();
        status = shownResults(velmora->output).last().status;
        QTest::qWait(400);
    }
    ASSERT_TRUE(isVerdict(status)) << status.toStdString();
    QTest::qWait(1500);
    const QImage verdict = x.grab(window);
    saveShot(verdict, "dice_verdict.png");
    EXPECT_GT(distinctColours(verdict, arena), 40) << "a blank 3D view under the verdict";

    // Every craps roll is in the history, newest first, as it was shown.
    ASSERT_TRUE(waitUntil([&] { return history(config.path()).size() == 1 + rolls; }, 10000));
    const QList<StoredDecision> entries = history(config.path());
    const QList<Shown> shown = shownResults(velmora->output);
    for (int i = 0; i < rolls; ++i) {
        EXPECT_EQ(entries[i].type, QStringLiteral("dice_craps"));
        EXPECT_EQ(entries[i].result, shown[shown.size() - 1 - i].history);
    }

    // Tab moves on past the arena's reset button to the roll button ("START
    // Craps"); Return starts a new game.
    x.key(kTab);
    QTest::qWait(300);
    x.key(kTab);
    QTest::qWait(300);
    x.key(kReturn);
    ASSERT_TRUE(waitUntil([&] { return shownResults(velmora->drain()).size() == 2 + rolls; }, 30000))
        << velmora->output.toStdString();
    EXPECT_FALSE(shownResults(velmora->output).last().status.contains(QStringLiteral("keep rolling")))
        << "a new game starts from the come-out roll";

    // Escape twice: back through the set-up page to home (a key during a page
    // transition can be lost, and Escape at home does nothing).
    EXPECT_TRUE(waitUntil(
        [&] {
            x.key(kEscape);
            QTest::qWait(1500);
            const QColor now = x.grab(window).pixelColor(size.width() / 8, size.height() * 3 / 4);
            return std::abs(now.red() - homeCard.red()) + std::abs(now.green() - homeCard.green()) +
                       std::abs(now.blue() - homeCard.blue()) < 24;
        },
        12000))
        << "home again";
    // No binding or type error from the dice pages' QML.
    static const QRegularExpression qmlWarning(QStringLiteral("Velmora/App/dice/\\w+\\.qml:\\d+"));
    EXPECT_FALSE(qmlWarning.match(velmora->drain()).hasMatch()) << velmora->output.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the dice test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
