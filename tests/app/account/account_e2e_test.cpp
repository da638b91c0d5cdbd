// Drives the real Velmora under X: the home screen's account button opens the
// account page, which this build (no account servers configured) shows as
// "Account sign-in is unavailable"; the back arrow returns home.
#include "e2e/velmora_x_session.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

void save(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 20));
}

} // namespace

TEST(AccountEndToEnd, HomeOpensTheAccountPageAndBackReturns) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.account.page.debug=true"));
    VelmoraProcess velmora(config.path(), env);
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    XSession x;
    ASSERT_TRUE(x.isConnected());
    const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
    ASSERT_TRUE(found.has_value());
    XWindow window = *found;
    ASSERT_EQ(window.geometry.size(), QSize(1280, 800));
    QTest::qWait(800);

    // "Sign in" beside the motto; on a loaded machine the first click may come before home is ready.
    bool opened = false;
    for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
        x.click(window, QPointF(755, 80));
        opened = velmora.waitForOutput(QStringLiteral("opened; rows: unavailable"), 4000);
    }
    ASSERT_TRUE(opened) << velmora.output.toStdString();
    QTest::qWait(800);
    save(x.grab(window), "account_e2e_unavailable.png");

    // The back arrow closes the page.
    x.click(window, QPointF(24, 28));
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("closed"), 10000)) << velmora.output.toStdString();

    bool finished = false;
    for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
        x.requestClose(window.id);
        finished = velmora.process.waitForFinished(1000);
    }
    EXPECT_TRUE(finished);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the end-to-end test needs one.\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
