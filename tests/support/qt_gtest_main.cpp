#include <QGuiApplication>

#include <gtest/gtest.h>

// GoogleTest main for tests that need a Qt event loop (channels, timers, painting).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
