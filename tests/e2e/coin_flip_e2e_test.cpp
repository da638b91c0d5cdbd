// Drives the real Velmora like a user: opens the Coin Flip card with the
// pointer, flicks the coin up on the 3D stage, waits for the result, checks
// that the shown result is the face written to the history, then flips again
// from the keyboard. Screenshots of the flight and the result go to
// $VELMORA_SCREENSHOTS when it is set.
#include "x11_app_driver.h"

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

namespace {

using namespace velmora::testing;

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
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOTS");
    if (!folder.isEmpty()) {
        image.save(QDir(folder).filePath(QString::fromLatin1(name)));
    }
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

QStringList shownResults(const QString& output) {
    QStringList results;
    static const QRegularExpression line(QStringLiteral("\\[CoinFlip\\] (HEADS|TAILS)"));
    for (auto it = line.globalMatch(output); it.hasNext();) {
        results.prepend(it.next().captured(1));
    }
    return results;
}

} // namespace

TEST(CoinFlipEndToEnd, FlickFlipsTheCoinAndTheShownFaceIsTheOneInTheHistory) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    VelmoraProcess velmora(config.path());
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    const auto window = waitForWindow(c, 10000);
    ASSERT_TRUE(window.has_value());
    XInput input(c);
    const QRect g = window->geometry;
    QTest::qWait(800);

    // The Coin Flip card is the first of the home grid, at its top left.
    const QColor homeBackground = grabWindow(*window).pixelColor(4, 4);
    input.click(g.topLeft() + QPoint(g.width() / 8, g.height() * 3 / 8));
    // The room fills the page up to the window's top edge once it has slid in.
    const QRect middle(g.width() / 4, g.height() / 4, g.width() / 2, g.height() / 2);
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = grabWindow(*window);
            return shot.pixelColor(4, 4) != homeBackground && shot.pixelColor(g.width() - 4, 4) != homeBackground &&
                   distinctColours(shot, middle) > 40;
        },
        30000))
        << "the coin room never appeared\n" << velmora.output.toStdString();
    QTest::qWait(2500);
    saveShot(grabWindow(*window), "coin_ready.png");

    // A quick flick up over the stage.
    const QPoint centre = g.topLeft() + QPoint(g.width() / 2, g.height() / 2);
    input.drag(centre + QPoint(0, 120), centre - QPoint(0, 160), 6, 16);
    // The wind-up, the strike and the first part of the flight.
    QTest::qWait(1100);
    const QImage flight = grabWindow(*window);
    saveShot(flight, "coin_flight.png");
    EXPECT_GT(distinctColours(flight, middle), 40) << "a blank 3D view mid-flight";

    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[CoinFlip] "), 30000)) << velmora.output.toStdString();
    ASSERT_TRUE(waitUntil([&] { return historyResults(config.path()).size() == 1; }, 10000));
    EXPECT_EQ(historyResults(config.path()), shownResults(velmora.output));
    QTest::qWait(1800);
    saveShot(grabWindow(*window), "coin_result.png");

    // Keyboard: Tab reaches "Flip Again", space presses it; the stage area
    // takes the focus back and space flips again.
    input.key(kTab);
    QTest::qWait(200);
    input.key(kSpace);
    QTest::qWait(600);
    input.key(kSpace);
    ASSERT_TRUE(waitUntil(
        [&] {
            velmora.waitForOutput(QStringLiteral("\n"), 50);
            return shownResults(velmora.output).size() == 2;
        },
        30000))
        << velmora.output.toStdString();
    ASSERT_TRUE(waitUntil([&] { return historyResults(config.path()).size() == 2; }, 10000));
    EXPECT_EQ(historyResults(config.path()), shownResults(velmora.output));

    EXPECT_TRUE(velmora.closeWindow(c, *window));
    xcb_disconnect(c);
    EXPECT_EQ(velmora.process.exitCode(), 0) << velmora.output.toStdString();
}

int main(int argc, char** argv) { return runProgramTests(argc, argv, "coin flip test"); }
