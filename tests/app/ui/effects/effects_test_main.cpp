#include <QFont>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>

// Geometry and paint tests draw into images and need no display; view tests
// open windows and skip (77) when there is no display to open them on.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool wantsWindow = qEnvironmentVariableIsSet("VELMORA_TEST_WINDOW");
    if (!wantsWindow) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("offscreen")) {
        std::fprintf(stderr, "no display for the view tests\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    const int result = RUN_ALL_TESTS();
    const auto* unit = ::testing::UnitTest::GetInstance();
    if (result == 0 && unit->test_to_run_count() > 0 && unit->skipped_test_count() == unit->test_to_run_count()) {
        return 77;
    }
    return result;
}
