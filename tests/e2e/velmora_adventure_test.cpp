// The adventure picker in the real Velmora under X: open it from its home card,
// type a destination and find with the keyboard, spin the wheel it opens,
// accept the winner (the maps search goes to the browser), write a memory in
// the guestbook, then restart the program and find the memory still there.
// Where to click comes from the same views laid out in this process at the
// program's window size. Screenshots go to docs/screenshots/.
#include "app/home/screen_harness.h"
#include "app/ui/navigation/navigator.h"
#include "app/wheel/wheel3d_settle_event.h"
#include "app/wheel/wheel_screen_state.h"
#include "e2e/velmora_x_session.h"
#include "support/qstring_printer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

void qml_register_types_Velmora_App();

namespace {

using velmora::testing::ScreenHarness;
using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

constexpr unsigned kReturn = 0xff0d;
constexpr unsigned kEscape = 0xff1b;
// Typed through XTEST, which sends lower-case letters only.
const QString kDestination = QStringLiteral("kyoto");
const QString kMemory = QStringLiteral("tea at dawn by the moss garden");

void save(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 20));
}

QPoint centreOf(ScreenHarness& harness, const char* name) {
    QQuickItem* item = nullptr;
    harness.waitUntil([&] { return (item = harness.visibleItem(QString::fromLatin1(name))) != nullptr; });
    return item ? ScreenHarness::windowRect(item).center().toPoint() : QPoint(-1, -1);
}

QObject* stateOf(ScreenHarness& harness, const char* page) {
    QQuickItem* item = harness.visibleItem(QString::fromLatin1(page));
    return item ? item->property("screenState").value<QObject*>() : nullptr;
}

// A stored JSON list of the program's preferences file (kept as text or as JSON).
nlohmann::json storedList(const QString& configHome, const char* key) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return nlohmann::json::array();
    }
    const auto prefs = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!prefs.is_object() || !prefs.contains(key)) {
        return nlohmann::json::array();
    }
    const auto& value = prefs[key];
    return value.is_string() ? nlohmann::json::parse(value.get<std::string>(), nullptr, false) : value;
}

class AdventureEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        ASSERT_TRUE(x.isConnected());
        // The program's "browser" writes down what it was asked to open.
        browser = config.filePath(QStringLiteral("browser.sh"));
        opened = config.filePath(QStringLiteral("opened.txt"));
        QFile script(browser);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void TearDown() override { stop(); }

    void launch() {
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("velmora.wheel.debug=true\nvelmora.adventure.info=true"));
        env.insert(QStringLiteral("BROWSER"), browser);
        velmora = std::make_unique<VelmoraProcess>(config.path(), env);
        ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora->output.toStdString();
        const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
        ASSERT_TRUE(found.has_value());
        window = *found;
        x.focus(window);
        QTest::qWait(800);
    }
    void stop() {
        bool finished = !velmora;
        for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
            x.requestClose(window.id);
            finished = velmora->process.waitForFinished(1000);
        }
        EXPECT_TRUE(finished);
        velmora.reset();
    }
    void click(QPoint at, int waitMs) {
        x.click(window, at);
        QTest::qWait(waitMs);
    }
    bool waitForLog(const QString& text, int timeoutMs) { return velmora->waitForOutput(text, timeoutMs); }
    QString logged(const char* pattern) {
        const QRegularExpression line(QString::fromLatin1(pattern));
        QString last;
        for (auto it = line.globalMatch(velmora->drain()); it.hasNext();) {
            last = it.next().captured(1).trimmed();
        }
        return last;
    }
    QString openedUrl(int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            QFile file(opened);
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll()).trimmed();
                if (!text.isEmpty()) {
                    return text;
                }
            }
            QTest::qWait(100);
        }
        return {};
    }

    QTemporaryDir config;
    XSession x;
    XWindow window;
    std::unique_ptr<VelmoraProcess> velmora;
    QString browser;
    QString opened;
};

TEST_F(AdventureEndToEnd, AMemoryWrittenAfterASpinIsStillThereAfterARestart) {
    launch();
    ASSERT_EQ(window.geometry.size(), QSize(1280, 800));
    const int width = window.geometry.width();
    const int height = window.geometry.height();

    // Where the controls stand, from the same views at this size.
    QPoint card, field, guestbookButton, note, saveButton;
    {
        ScreenHarness layout;
        layout.loadApp(width, height);
        card = centreOf(layout, "home_card_tap_adventure");
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_adventure")));
        layout.settle(700);
        field = centreOf(layout, "adventureLocationField");
        guestbookButton = centreOf(layout, "adventureGuestbookButton");
        QObject* adventure = stateOf(layout, "adventureScreen");
        ASSERT_NE(adventure, nullptr);
        QMetaObject::invokeMethod(adventure, "setLocationFromUser", Q_ARG(QString, kDestination));
        QMetaObject::invokeMethod(adventure, "openGuestbook");
        layout.settle(600);
        note = centreOf(layout, "adventureGuestbookNote");
        saveButton = centreOf(layout, "adventureGuestbookSave");
    }
    ASSERT_GE(std::min({card.x(), field.x(), guestbookButton.x(), note.x(), saveButton.x()}), 0);
    QTest::qWait(400);

    // The home card opens the page with its intro and hero.
    click(card, 1800);
    save(x.grab(window), "adventure_intro.png");

    // Keyboard: type the destination; the offline notice comes; Return finds.
    click(field, 300);
    x.typeText(kDestination);
    QTest::qWait(1400);
    save(x.grab(window), "adventure_notice.png");
    x.key(kReturn);
    ASSERT_TRUE(waitForLog(QStringLiteral("opened as adventure"), 10000)) << velmora->output.toStdString();
    const QStringList options = logged("wheel opened with: ([^\\n]*)").split(QStringLiteral(" | "));
    ASSERT_GE(options.size(), 2);
    EXPECT_LE(options.size(), 8);
    QTest::qWait(2500);
    save(x.grab(window), "adventure_wheel.png");

    // A tap on the wheel spins it onto its planned winner.
    const QPointF centre(8 + (1280 - 16 - 470 - 12) / 2.0, 56 + (800 - 56 - 8) / 2.0);
    click(centre.toPoint() + QPoint(0, -200), 200);
    ASSERT_TRUE(waitForLog(QStringLiteral("winner shown:"), 30000)) << velmora->output.toStdString();
    static const QRegularExpression winnerLine(QStringLiteral("winner shown: ([^\\n]*)"));
    const QString winner = winnerLine.match(velmora->output).captured(1).trimmed();
    ASSERT_TRUE(options.contains(winner)) << winner.toStdString();
    QTest::qWait(1600);
    save(x.grab(window), "adventure_winner.png");

    // "GO" accepts it: the browser gets a maps search for it in the destination.
    QPoint go;
    {
        ScreenHarness layout;
        layout.loadApp(width, height);
        velmora::Navigator::instance().push(
            QVariant(QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/WheelScreen.qml")),
            {{QStringLiteral("options"), options}, {QStringLiteral("mode"), QStringLiteral("adventure")},
             {QStringLiteral("acceptMode"), true}});
        layout.settle(700);
        auto* wheel = qobject_cast<velmora::WheelScreenState*>(stateOf(layout, "wheelScreen"));
        ASSERT_NE(wheel, nullptr);
        wheel->onWheelSettled({{int(options.indexOf(winner)), winner, QStringLiteral("e2e")}, true, 0.0});
        layout.settle(900);
        go = centreOf(layout, "wheelPrimaryButton");
    }
    click(go, 500);
    const QString url = openedUrl(8000);
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(winner + QStringLiteral(" in ") + kDestination, "!~*'()"));
    EXPECT_EQ(url, QStringLiteral("https://www.google.com/maps/search/?api=1&query=") + query)
        << velmora->output.toStdString();

    // The decision is in the history as an adventure; the destination is remembered.
    QTest::qWait(300);
    x.key(kEscape);
    QTest::qWait(1500);

    // The guestbook from the app bar: the note field has the focus.
    click(guestbookButton, 1500);
    click(note, 300);
    x.typeText(kMemory);
    QTest::qWait(300);
    click(saveButton, 1500);
    ASSERT_TRUE(waitForLog(QStringLiteral("lists 1 memories"), 5000)) << velmora->output.toStdString();
    save(x.grab(window), "adventure_guestbook.png");
    stop();

    const nlohmann::json history = storedList(config.path(), "history_entries");
    ASSERT_TRUE(history.is_array() && !history.empty());
    EXPECT_EQ(history[0]["type"], "adventure");
    EXPECT_EQ(QString::fromStdString(history[0]["result"].get<std::string>()), winner);
    const nlohmann::json memories = storedList(config.path(), "adventure_guestbook_entries_v1");
    ASSERT_EQ(memories.size(), 1u);
    EXPECT_EQ(QString::fromStdString(memories[0]["note"].get<std::string>()), kMemory);
    EXPECT_EQ(memories[0]["place_key"], "name:kyoto");

    // After a restart: the recent chip brings the destination back, and its guestbook the memory.
    launch();
    QPoint chip;
    {
        ScreenHarness layout;
        layout.preferences.values[QStringLiteral("adventure_recent_destinations_v1")] = QString::fromStdString(
            storedList(config.path(), "adventure_recent_destinations_v1").dump());
        layout.loadApp(width, height);
        layout.click(layout.visibleItem(QStringLiteral("home_card_tap_adventure")));
        layout.settle(900);
        chip = centreOf(layout, "adventureRecentChip0");
    }
    ASSERT_GE(chip.x(), 0);
    click(card, 1800);
    click(chip, 800);
    click(guestbookButton, 1500);
    EXPECT_TRUE(waitForLog(QStringLiteral("lists 1 memories"), 5000)) << velmora->output.toStdString();
    save(x.grab(window), "adventure_guestbook_restarted.png");

    // The narrow layout: the intro stacks, the recent chip under the field.
    x.key(kEscape);
    QTest::qWait(600);
    x.resize(window, QSize(420, 820));
    QTest::qWait(2000);
    save(x.grab(*x.findWindow(QStringLiteral("Velmora"))), "adventure_narrow.png");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the end-to-end test needs one.\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
