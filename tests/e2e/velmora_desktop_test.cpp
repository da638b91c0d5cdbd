// The real program as a desktop user meets it: a window that fits the screen
// and reopens where it was left, a damaged preferences file that is set
// aside, and the keyboard (XTest key presses into the focused window).
#include "e2e/velmora_x_session.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

class VelmoraDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(x.isConnected());
    }

    QString appConfig(const QString& file) const {
        const QString dir = QDir(config.path()).filePath(QStringLiteral("Velmora/Velmora"));
        QDir().mkpath(dir);
        return QDir(dir).filePath(file);
    }

    // Starts Velmora and waits for its window with the home page up.
    std::optional<XWindow> start(VelmoraProcess& velmora) {
        EXPECT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000))
            << velmora.output.toStdString();
        auto window = x.waitForWindow(QStringLiteral("Velmora"), 10000);
        EXPECT_TRUE(window.has_value()) << "no window titled Velmora";
        if (window) {
            QTest::qWait(300);
            x.focus(*window);
        }
        return window;
    }

    bool quitWithControlQ(VelmoraProcess& velmora, const XWindow& window) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Without a window manager the keys go where the focus was left: a moved
            // window may have lost it.
            x.focus(window);
            x.key('q', true);
            if (velmora.process.waitForFinished(1000)) {
                velmora.drain();
                return velmora.process.exitStatus() == QProcess::NormalExit &&
                       velmora.process.exitCode() == 0;
            }
        }
        return false;
    }

    QTemporaryDir config;
    XSession x;
};

TEST_F(VelmoraDesktop, WindowFitsAScreenSmallerThanItsSizeAndControlQQuits) {
    // At scale 2 the 1280 x 800 default asks for more than the screen holds.
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    VelmoraProcess velmora(config.path(), env);
    const auto window = start(velmora);
    ASSERT_TRUE(window.has_value());
    const QRect screen(QPoint(0, 0), x.screenSize());
    EXPECT_TRUE(screen.contains(window->geometry))
        << window->geometry.width() << "x" << window->geometry.height() << " at "
        << window->geometry.x() << "," << window->geometry.y();
    // The window carries the logo as its icon.
    EXPECT_GT(x.propertyLength(*window, "_NET_WM_ICON"), 16u * 16u);
    // A normal run keeps stderr quiet: no QML warnings, no debug timing lines.
    EXPECT_TRUE(quitWithControlQ(velmora, *window)) << velmora.output.toStdString();
    EXPECT_FALSE(velmora.output.contains(QStringLiteral("qrc:/"))) << velmora.output.toStdString();
    EXPECT_FALSE(velmora.output.contains(QStringLiteral("First frame shown")));
}

TEST_F(VelmoraDesktop, ReopensWithTheSizeAndPositionItWasLeftAt) {
    {
        QSettings kept(appConfig(QStringLiteral("window.ini")), QSettings::IniFormat);
        kept.setValue(QStringLiteral("window/size"), QSize(900, 640));
        kept.setValue(QStringLiteral("window/position"), QPoint(30, 40));
    }
    VelmoraProcess first(config.path());
    auto window = start(first);
    ASSERT_TRUE(window.has_value());
    EXPECT_EQ(window->geometry, QRect(30, 40, 900, 640));

    // The user moves and resizes it, then quits.
    x.place(*window, QRect(60, 70, 1000, 700));
    QTest::qWait(500);
    ASSERT_TRUE(quitWithControlQ(first, *window)) << first.output.toStdString();

    VelmoraProcess second(config.path());
    const auto reopened = start(second);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->geometry, QRect(60, 70, 1000, 700));
    EXPECT_TRUE(quitWithControlQ(second, *reopened));
}

TEST_F(VelmoraDesktop, DamagedPreferencesFileIsSetAsideAndTheNextStartIsClean) {
    const QString prefs = appConfig(QStringLiteral("preferences.json"));
    {
        QFile file(prefs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x7f garbage {{{");
    }
    VelmoraProcess velmora(config.path());
    const auto window = start(velmora);
    ASSERT_TRUE(window.has_value());
    EXPECT_TRUE(quitWithControlQ(velmora, *window)) << velmora.output.toStdString();
    const QStringList aside = QFileInfo(prefs).dir().entryList({QStringLiteral("preferences.json.damaged-*")});
    ASSERT_EQ(aside.size(), 1) << velmora.output.toStdString();
    QFile kept(QFileInfo(prefs).dir().filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("\x7f garbage {{{"));
}

} // namespace
