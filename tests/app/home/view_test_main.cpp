#include <QQuickStyle>

// QTest's helpers take the application for a QApplication when Qt Widgets is
// linked (the shell's plugins bring it, and the program runs one): create the
// kind they expect, as QTEST_MAIN does.
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

void qml_register_types_Velmora_App();

// Views need a real window: without a display the whole executable skips.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform != "offscreen" && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::cout << "No display; view tests skipped\n";
        return 77;
    }
    // Day labels and times are checked in a zone the test knows.
    qputenv("TZ", "UTC");
    TestApplication app(argc, argv);
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
