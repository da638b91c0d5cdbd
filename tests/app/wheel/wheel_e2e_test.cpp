// Drives the real Velmora under X: opens the wheel from its home card, adds an
// option by typing and three by pasting, flicks the wheel, waits for the
// banner and finds its winner at the top of the history; then enters choices
// in Vedi & Direra and spins them. Screenshots go to docs/screenshots/.
#include "e2e/velmora_x_session.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

constexpr unsigned kReturn = 0xff0d;
constexpr unsigned kLetterV = 0x76;

void save(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 20));
}

// The last "options:" line the wheel logged.
QString lastOptions(const QString& output) {
    static const QRegularExpression line(QStringLiteral("options: ([^\\n]*)"));
    QString last;
    for (auto it = line.globalMatch(output); it.hasNext();) {
        last = it.next().captured(1).trimmed();
    }
    return last;
}

QJsonArray historyOf(const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonValue stored = QJsonDocument::fromJson(file.readAll()).object().value(
        QStringLiteral("history_entries"));
    if (stored.isArray()) {
        return stored.toArray();
    }
    return QJsonDocument::fromJson(stored.toString().toUtf8()).array();
}

// Points on a circle around `centre`, from `start` turning by `sweep` radians
// (counter-clockwise on screen for positive sweeps).
QList<QPointF> arc(QPointF centre, double radius, double start, double sweep, int steps) {
    QList<QPointF> points;
    for (int i = 0; i <= steps; ++i) {
        const double a = start + sweep * i / steps;
        points << centre + QPointF(std::cos(a) * radius, -std::sin(a) * radius);
    }
    return points;
}

class WheelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env;
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("velmora.wheel.debug=true;velmora.startup.timing.info=true"));
        velmora = std::make_unique<VelmoraProcess>(config.path(), env);
        ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("[Startup] 10/10"), 30000))
            << velmora->output.toStdString();
        ASSERT_TRUE(x.isConnected());
        const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
        ASSERT_TRUE(found.has_value());
        window = *found;
        // Clicks before the first frame find no cards on a loaded machine.
        ASSERT_TRUE(velmora->waitForOutput(QStringLiteral("First frame shown"), 60000));
        QTest::qWait(1000);
    }
    void TearDown() override {
        bool finished = false;
        for (int attempt = 0; attempt < 15 && !finished && velmora; ++attempt) {
            x.requestClose(window.id);
            finished = velmora->process.waitForFinished(1000);
        }
        EXPECT_TRUE(finished);
    }
    QPointF at(double fx, double fy) const {
        return {fx * window.geometry.width(), fy * window.geometry.height()};
    }
    bool waitForLog(const QString& text, int timeoutMs) {
        return velmora->waitForOutput(text, timeoutMs);
    }

    // The newest option list the wheel logged once it ends with `suffix`, or the newest
    // seen when the time runs out: a loaded machine applies input late.
    QString waitForOptionsEndingWith(const QString& suffix, int timeoutMs = 10000) {
        QElapsedTimer timer;
        timer.start();
        do {
            const QString now = lastOptions(velmora->drain());
            if (!now.isEmpty()) {
                _lastOptions = now;
            }
            if (_lastOptions.endsWith(suffix)) {
                break;
            }
            QTest::qWait(100);
        } while (timer.elapsed() < timeoutMs);
        return _lastOptions;
    }

    QTemporaryDir config;
    XSession x;
    XWindow window;
    std::unique_ptr<VelmoraProcess> velmora;
    QString _lastOptions;
};

TEST_F(WheelEndToEnd, TypedAndPastedOptionsSpinToABannerWhoseWinnerIsInTheHistory) {
    ASSERT_EQ(window.geometry.size(), QSize(1280, 800));
    // The "Wheel" card, third in the first row.
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        x.click(window, at(0.62, 0.35));
        opened = waitForLog(QStringLiteral("opened as wheel"), 8000);
    }
    ASSERT_TRUE(opened) << velmora->output.toStdString();
    QTest::qWait(1500);
    const QString first = lastOptions(velmora->drain());
    const int startCount = static_cast<int>(first.split(QStringLiteral(" | ")).size());
    EXPECT_GE(startCount, 4);
    EXPECT_LE(startCount, 6);

    // Wide layout: a 470 wide side panel whose header buttons spread over its width.
    const double panelLeft = 1280 - 8 - 470 + 14;
    const double buttonWidth = (470 - 28) / 5.0;
    const double buttonsY = 56 + 14 + 70 + 10 + 24 + 4 + 24;
    const auto headerButton = [&](int index) {
        return QPointF(panelLeft + buttonWidth * (index + 0.5), buttonsY);
    };

    // Typing: "Add Option" opens the workshop with its text field focused.
    // A loaded machine may still be sliding the page in: press again if nothing opened.
    bool requested = false;
    for (int attempt = 0; attempt < 3 && !requested; ++attempt) {
        x.click(window, headerButton(3));
        requested = waitForLog(QStringLiteral("workshop requested"), 6000);
    }
    ASSERT_TRUE(requested) << velmora->output.toStdString();
    // The dialog focuses its field once it is made, a frame or two after the request.
    QTest::qWait(1500);
    save(x.grab(window), "wheel_workshop.png");
    x.typeText(QStringLiteral("moonlit picnic"));
    x.key(kReturn);
    EXPECT_TRUE(waitForOptionsEndingWith(QStringLiteral("moonlit picnic")).endsWith(QStringLiteral("moonlit picnic")))
        << velmora->output.toStdString();
    // Let the workshop finish closing: its text field would take the Ctrl+V below.
    ASSERT_TRUE(waitForLog(QStringLiteral("workshop closed"), 15000)) << velmora->output.toStdString();
    QTest::qWait(600);

    // Pasting: three lines (one blank) with Ctrl+V, then one more with the button.
    QGuiApplication::clipboard()->setText(QStringLiteral("Alpha lane\n\n  Beta bay  \nGamma grove \U0001F332"));
    QTest::qWait(200);
    x.key(kLetterV, true);
    const QString pasted = QStringLiteral("Alpha lane | Beta bay | Gamma grove \U0001F332");
    EXPECT_TRUE(waitForOptionsEndingWith(pasted).endsWith(pasted)) << velmora->output.toStdString();
    QGuiApplication::clipboard()->setText(QStringLiteral("Delta dunes"));
    QTest::qWait(200);
    x.click(window, headerButton(2));
    const QString options = waitForOptionsEndingWith(QStringLiteral("Delta dunes"));
    ASSERT_FALSE(options.isEmpty());
    EXPECT_TRUE(options.endsWith(QStringLiteral("Delta dunes"))) << velmora->output.toStdString();
    const int count = static_cast<int>(options.split(QStringLiteral(" | ")).size());
    EXPECT_EQ(count, startCount + 5);
    QTest::qWait(1500);
    save(x.grab(window), "wheel_ready.png");

    // Flick the rim counter-clockwise, fast.
    const QPointF centre(8 + (1280 - 16 - 470 - 12) / 2.0, 56 + (800 - 56 - 8) / 2.0);
    // A loaded machine may deliver the drag too slowly for a spin: flick again then.
    bool coasting = false;
    for (int attempt = 0; attempt < 3 && !coasting; ++attempt) {
        const qsizetype seen = velmora->drain().size();
        x.drag(window, arc(centre, 210, std::numbers::pi / 2, 1.6, 8), 12);
        QElapsedTimer timer;
        timer.start();
        while (!coasting && timer.elapsed() < 4000) {
            QTest::qWait(20);
            coasting = velmora->drain().mid(seen).contains(QStringLiteral("phase: coasting"));
        }
    }
    ASSERT_TRUE(coasting) << velmora->output.toStdString();
    QTest::qWait(250);
    save(x.grab(window), "wheel_spinning.png");

    ASSERT_TRUE(waitForLog(QStringLiteral("winner shown:"), 30000)) << velmora->output.toStdString();
    static const QRegularExpression winnerLine(QStringLiteral("winner shown: ([^\\n]*)"));
    const QString winner = winnerLine.match(velmora->output).captured(1).trimmed();
    EXPECT_TRUE(options.split(QStringLiteral(" | ")).contains(winner)) << winner.toStdString();
    QTest::qWait(1400);
    save(x.grab(window), "wheel_banner.png");

    QJsonArray history;
    for (int attempt = 0; attempt < 30 && history.isEmpty(); ++attempt) {
        QTest::qWait(100);
        history = historyOf(config.path());
    }
    ASSERT_FALSE(history.isEmpty());
    const QJsonObject newest = history.first().toObject();
    EXPECT_EQ(newest.value(QStringLiteral("type")).toString(), QStringLiteral("wheel"));
    EXPECT_EQ(newest.value(QStringLiteral("result")).toString(), winner);
    EXPECT_EQ(newest.value(QStringLiteral("options")).toArray().size(), count);

    // The narrow layout: stage on top, the banner along its bottom, the panel below.
    x.resize(window, QSize(420, 820));
    QTest::qWait(2500);
    save(x.grab(*x.findWindow(QStringLiteral("Velmora"))), "wheel_narrow.png");
}

TEST_F(WheelEndToEnd, VediAndDireraHandsTypedChoicesToTheWheel) {
    // The "Vedi & Direra" card, second in the first row.
    x.click(window, at(0.375, 0.35));
    QTest::qWait(1200);
    x.typeText(QStringLiteral("pizza"));
    x.key(kReturn);
    x.typeText(QStringLiteral("  tacos  "));
    x.key(kReturn);
    x.typeText(QStringLiteral("sushi night"));
    x.key(kReturn);
    QTest::qWait(600);
    save(x.grab(window), "vedi_entry.png");

    // "Spin the Wheel" spans the bottom of the page.
    x.click(window, QPointF(640, 800 - 16 - 24));
    ASSERT_TRUE(waitForLog(QStringLiteral("opened as snap"), 10000)) << velmora->output.toStdString();
    EXPECT_EQ(lastOptions(velmora->drain()), QStringLiteral("pizza | tacos | sushi night"));
    QTest::qWait(2500);
    save(x.grab(window), "vedi_wheel.png");

    // A quick tap on the wheel spins it onto the planned winner.
    const QPointF centre(8 + (1280 - 16 - 470 - 12) / 2.0, 56 + (800 - 56 - 8) / 2.0);
    x.click(window, centre + QPointF(0, -200));
    QTest::qWait(200);
    ASSERT_TRUE(waitForLog(QStringLiteral("winner shown:"), 30000)) << velmora->output.toStdString();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the end-to-end test needs one.\n");
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
