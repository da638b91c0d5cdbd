// Starts the real Velmora program under X, waits for its window, checks the
// screen shows the theme's background, and closes the window like a user.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "e2e/velmora_x_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

QColor probe(const XWindow& window, QPoint at) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixelColor(window.geometry.topLeft() + at);
}

int runAndClose(const QString& configHome, const QColor& expectedBackground, QString* log) {
    VelmoraProcess velmora(configHome);
    EXPECT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    XSession x;
    EXPECT_TRUE(x.isConnected());
    const auto window = x.waitForWindow(QStringLiteral("Velmora"), 10000);
    EXPECT_TRUE(window.has_value()) << "no window titled Velmora";
    if (!window) {
        return -1;
    }
    EXPECT_GE(window->geometry.width(), 800);
    // The top-left corner of the home page (transparent app bar) shows the theme's background.
    const QPoint spot(4, 4);
    QColor seen;
    QElapsedTimer timer;
    timer.start();
    do {
        QTest::qWait(100);
        seen = probe(*window, spot);
    } while (seen != expectedBackground && timer.elapsed() < 5000);
    EXPECT_EQ(seen.name(), expectedBackground.name());

    // A close request that lands while the window is still settling is sometimes
    // dropped under Xvfb without a window manager, so ask again until it quits.
    bool finished = false;
    for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
        x.requestClose(window->id);
        finished = velmora.process.waitForFinished(1000);
    }
    EXPECT_TRUE(finished);
    velmora.output += QString::fromUtf8(velmora.process.readAll());
    *log = velmora.output;
    EXPECT_EQ(velmora.process.exitStatus(), QProcess::NormalExit);
    return velmora.process.exitCode();
}

} // namespace

TEST(VelmoraWindow, OpensInTheClassicThemeKeepsTheChosenThemeAndQuitsWithZero) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QString log;
    EXPECT_EQ(runAndClose(config.path(), QColor(0x0A, 0x05, 0x0A), &log), 0) << log.toStdString();

    // A theme chosen earlier (kept in the preferences file) is active after a restart.
    const QString prefsDir = QDir(config.path()).filePath(QStringLiteral("Velmora/Velmora"));
    ASSERT_TRUE(QDir().mkpath(prefsDir));
    QFile prefs(QDir(prefsDir).filePath(QStringLiteral("preferences.json")));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write(R"({"cosmetic_selected_theme": "neon"})");
    prefs.close();
    EXPECT_EQ(runAndClose(config.path(), QColor(0x03, 0x07, 0x12), &log), 0) << log.toStdString();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the window test needs one (scripts/test.sh starts Xvfb).\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
