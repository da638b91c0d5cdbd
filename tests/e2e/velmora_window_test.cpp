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

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

struct XWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

QString windowName(xcb_connection_t* c, xcb_window_t w) {
    const auto atom = [c](const char* name) {
        auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
        xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    };
    auto cookie = xcb_get_property(c, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QString name;
    if (reply != nullptr && xcb_get_property_value_length(reply) > 0) {
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return name;
}

std::optional<XWindow> findWindow(xcb_connection_t* c, xcb_window_t parent, const QString& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (tree == nullptr) {
        return std::nullopt;
    }
    std::optional<XWindow> found;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (windowName(c, children[i]) == title) {
            auto* attrs = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr);
            const bool mapped = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attrs);
            auto* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            auto* pos = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, children[i], geo ? geo->root : parent, 0, 0), nullptr);
            if (mapped && geo && pos) {
                found = XWindow{children[i], QRect(pos->dst_x, pos->dst_y, geo->width, geo->height)};
            }
            free(geo);
            free(pos);
        } else {
            found = findWindow(c, children[i], title);
        }
    }
    free(tree);
    return found;
}

void sendDeleteWindow(xcb_connection_t* c, xcb_window_t w) {
    auto atom = [c](const char* name) {
        auto* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        xcb_atom_t result = reply->atom;
        free(reply);
        return result;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

class VelmoraProcess {
public:
    explicit VelmoraProcess(const QString& configHome) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(VELMORA_EXECUTABLE), {});
    }
    ~VelmoraProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool waitForOutput(const QString& text, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!output.contains(text) && timer.elapsed() < timeoutMs &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            output += QString::fromUtf8(process.readAll());
        }
        output += QString::fromUtf8(process.readAll());
        return output.contains(text);
    }
    QProcess process;
    QString output;
};

QColor probe(const XWindow& window, QPoint at) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixelColor(window.geometry.topLeft() + at);
}

std::optional<XWindow> waitForWindow(xcb_connection_t* c, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    while (timer.elapsed() < timeoutMs) {
        if (auto w = findWindow(c, root, QStringLiteral("Velmora"))) {
            return w;
        }
        QTest::qWait(100);
    }
    return std::nullopt;
}

int runAndClose(const QString& configHome, const QColor& expectedBackground, QString* log) {
    VelmoraProcess velmora(configHome);
    EXPECT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    EXPECT_EQ(xcb_connection_has_error(c), 0);
    const auto window = waitForWindow(c, 10000);
    EXPECT_TRUE(window.has_value()) << "no window titled Velmora";
    if (!window) {
        xcb_disconnect(c);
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

    // One close request, as a window manager sends it, ends the program.
    sendDeleteWindow(c, window->id);
    const bool finished = velmora.process.waitForFinished(10000);
    xcb_disconnect(c);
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
