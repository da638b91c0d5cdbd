// Drives the real Velmora like a user: opens the Coin Flip card with the
// pointer, flicks the coin up on the 3D stage, waits for the result, checks
// that the shown result is the face written to the history, then flips again
// from the keyboard. Screenshots go to docs/screenshots/.
#include "e2e/velmora_x_session.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

constexpr unsigned kTab = 0xff09;
constexpr unsigned kSpace = 0x20;

// How many different colours a region shows: a blank 3D view shows one or two.
int distinctColours(const QImage& image, QRect region) {
    QSet<QRgb> colours;
    for (int y = region.top(); y < region.bottom(); y += 4) {
        for (int x = region.left(); x < region.right(); x += 4) {
            colours.insert(image.pixel(x, y) & 0xF0F0F0);
        }
    }
    return static_cast<int>(colours.size());
}

void saveShot(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 20));
}

// The results of the history entries in the preferences file, newest first.
QStringList historyResults(const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonObject prefs = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray entries =
        QJsonDocument::fromJson(prefs.value(QStringLiteral("history_entries")).toString().toUtf8()).array();
    QStringList results;
    for (const auto& entry : entries) {
        if (entry.toObject().value(QStringLiteral("type")).toString() == QStringLiteral("coin")) {
            results << entry.toObject().value(QStringLiteral("result")).toString();
        }
    }
    return results;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

QStringList shownResults(const QString& output) {
    QStringList results;
    static const QRegularExpression line(QStringLiteral("result shown: (HEADS|TAILS)"));
    for (auto it = line.globalMatch(output); it.hasNext();) {
        results.prepend(it.next().captured(1));
    }
    return results;
}

} // namespace

TEST(CoinFlipEndToEnd, FlickFlipsTheCoinAndTheShownFaceIsTheOneInTheHistory) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.coin.debug=true"));
    VelmoraProcess velmora(config.path(), env);
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    XSession x;
    ASSERT_TRUE(x.isConnected());
    const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
    ASSERT_TRUE(found.has_value());
    const XWindow window = *found;
    const QSize size = window.geometry.size();
    QTest::qWait(800);

    // The Coin Flip card is the first of the home grid, at its top left.
    const QColor homeBackground = x.grab(window).pixelColor(4, 4);
    x.click(window, QPointF(size.width() / 8.0, size.height() * 3.0 / 8.0));
    // The room fills the page up to the window's top edge once it has slid in.
    const QRect middle(size.width() / 4, size.height() / 4, size.width() / 2, size.height() / 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = x.grab(window);
            return shot.pixelColor(4, 4) != homeBackground &&
                   shot.pixelColor(size.width() - 4, 4) != homeBackground && distinctColours(shot, middle) > 40;
        },
        30000))
        << "the coin room never appeared\n" << velmora.drain().toStdString();
    QTest::qWait(2500);
    saveShot(x.grab(window), "coin_ready.png");

    // A quick flick up over the stage.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    QList<QPointF> flick;
    for (int i = 0; i <= 6; ++i) {
        flick << centre + QPointF(0, 120 - 280 * i / 6.0);
    }
    x.drag(window, flick, 16);
    // The wind-up, the strike and the first part of the flight.
    QTest::qWait(1600);
    const QImage flight = x.grab(window);
    saveShot(flight, "coin_flight.png");
    EXPECT_GT(distinctColours(flight, middle), 40) << "a blank 3D view mid-flight";

    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("result shown: "), 30000)) << velmora.output.toStdString();
    ASSERT_TRUE(waitUntil([&] { return historyResults(config.path()).size() == 1; }, 10000));
    EXPECT_EQ(historyResults(config.path()), shownResults(velmora.output));
    QTest::qWait(1800);
    saveShot(x.grab(window), "coin_result.png");

    // Keyboard: Tab reaches "Flip Again", space presses it; the stage area
    // takes the focus back and space flips again.
    x.key(kTab);
    QTest::qWait(200);
    x.key(kSpace);
    QTest::qWait(600);
    x.key(kSpace);
    ASSERT_TRUE(waitUntil([&] { return shownResults(velmora.drain()).size() == 2; }, 30000))
        << velmora.output.toStdString();
    ASSERT_TRUE(waitUntil([&] { return historyResults(config.path()).size() == 2; }, 10000));
    EXPECT_EQ(historyResults(config.path()), shownResults(velmora.output));

    bool finished = false;
    for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
        x.requestClose(window.id);
        finished = velmora.process.waitForFinished(1000);
    }
    // Only that it quits: after sounds have played, the sound plugin's player
    // teardown can still crash inside GStreamer at exit, which is not this screen's.
    EXPECT_TRUE(finished);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the coin flip test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
