#include "shell/quit_with_window.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

// Runs the event loop until it quits or the time is up; true when it quit.
bool quitsWithin(int ms) {
    bool timedOut = false;
    QTimer::singleShot(ms, qApp, [&timedOut] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    return QCoreApplication::exec() == 0 && !timedOut;
}

TEST(QuitWithWindow, ClosingTheMainWindowEndsTheProgramWhileAnotherWindowIsOpen) {
    QWindow main;
    QWindow other; // a dialog or sheet still on screen
    quitWithWindow(main);
    main.show();
    other.show();
    QTimer::singleShot(50, &main, [&main] { main.close(); });
    EXPECT_TRUE(quitsWithin(5000));
}

TEST(QuitWithWindow, OtherWindowsClosingLeaveTheProgramRunning) {
    QWindow main;
    QWindow other;
    quitWithWindow(main);
    main.show();
    other.show();
    QTimer::singleShot(50, &other, [&other] { other.close(); });
    EXPECT_FALSE(quitsWithin(500));
    EXPECT_TRUE(main.isVisible());
}

} // namespace
} // namespace velmora::shell

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    // Qt's own rule stays on, as in the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return RUN_ALL_TESTS();
}
