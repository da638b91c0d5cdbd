/*
 * Starts the program with a given configuration folder, finds its window, injects input through
 * XTEST and reads pixels from the screen. The caller supplies the xcb connection; XInput stores
 * the pointer without owning it, so the connection must outlive it. XInput takes screen positions,
 * which means a test adds the window's top-left corner from XWindow first. runProgramTests creates
 * the QGuiApplication that the screen grabs and event-processing waits depend on, so the tests
 * have to run inside it.
 */
#include "x11_app_driver.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>

#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmora::testing {

namespace {

// Blocks for the server's answer and gives XCB_ATOM_NONE if there is none. The reply is allocated
// by xcb and freed here.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QString windowName(xcb_connection_t* c, xcb_window_t w) {
    auto cookie = xcb_get_property(c, 0, w, internAtom(c, "_NET_WM_NAME"), internAtom(c, "UTF8_STRING"), 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QString name;
    if (reply != nullptr && xcb_get_property_value_length(reply) > 0) {
        // The property value has no terminating zero, so its length has to be passed along.
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return name;
}

} // namespace

// Walks the tree below `parent` depth first and returns the first viewable window with exactly
// this title. A match that is still unmapped is skipped without searching its children, which lets
// a polling caller try again later.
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
            // Translates the window's corner to root coordinates, since the geometry reply gives a
            // position relative to the parent, which may be a window manager's frame.
            auto* pos = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, children[i], geo ? geo->root : parent, 0, 0), nullptr);
            // Any of the three replies can be missing if the window disappears between the
            // requests, and then it is not reported.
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

std::optional<XWindow> waitForWindow(xcb_connection_t* c, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Checks the clock before each search, so a timeout of 0 finds nothing even if the window is
    // there.
    while (timer.elapsed() < timeoutMs) {
        if (auto w = findWindow(c, root, QStringLiteral("Velmora"))) {
            return w;
        }
        QTest::qWait(100);
    }
    return std::nullopt;
}

void sendDeleteWindow(xcb_connection_t* c, xcb_window_t w) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = internAtom(c, "WM_PROTOCOLS");
    event.data.data32[0] = internAtom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The empty event mask sends the message to the client that created the window. This asks the
    // program to close and does not force it.
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

VelmoraProcess::VelmoraProcess(const QString& configHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    // Joins standard error to standard output, so waitForOutput sees both in one text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELMORA_EXECUTABLE), {});
}

VelmoraProcess::~VelmoraProcess() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool VelmoraProcess::waitForOutput(const QString& text, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Ends early when the program exits, so a crash at startup does not use up the whole timeout.
    while (!output.contains(text) && timer.elapsed() < timeoutMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAll());
        QCoreApplication::processEvents();
    }
    // Collects output written between the last read and the exit before the final check.
    output += QString::fromUtf8(process.readAll());
    return output.contains(text);
}

// Sends up to 15 requests with a wait of up to one second after each, so failing takes about 15
// seconds. On false the program is still running, and the destructor kills it.
bool VelmoraProcess::closeWindow(xcb_connection_t* c, const XWindow& window) {
    // A close request that lands while the window is still settling is sometimes
    // dropped under Xvfb without a window manager, so ask again until it quits.
    for (int attempt = 0; attempt < 15; ++attempt) {
        sendDeleteWindow(c, window.id);
        if (process.waitForFinished(1000)) {
            // Output still buffered when the program quit stays readable, and a test can look at
            // its last lines.
            output += QString::fromUtf8(process.readAll());
            return true;
        }
    }
    return false;
}

XInput::XInput(xcb_connection_t* c)
    : _c(c), _root(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root) {}

// Buttons and keys use the default position (0, 0), which has a meaning for motion events alone.
// The flush sends each event at once, so the pauses between calls are real gaps for the program.
void XInput::fake(uint8_t type, uint8_t detail, QPoint at) {
    xcb_test_fake_input(_c, type, detail, XCB_CURRENT_TIME, _root, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
    xcb_flush(_c);
}

void XInput::moveTo(QPoint screen) { fake(XCB_MOTION_NOTIFY, 0, screen); }
void XInput::press(int button) { fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button)); }
void XInput::release(int button) { fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button)); }

void XInput::click(QPoint screen) {
    moveTo(screen);
    QTest::qWait(50);
    press();
    QTest::qWait(60);
    release();
}

void XInput::drag(QPoint from, QPoint to, int steps, int stepMs) {
    moveTo(from);
    QTest::qWait(50);
    press();
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(stepMs);
        // Multiplying before dividing makes the last step land exactly on `to`. From (0, 0) to
        // (100, 0) in 4 steps the pointer visits x = 25, 50, 75 and 100.
        moveTo(from + (to - from) * i / steps);
    }
    QTest::qWait(stepMs);
    release();
}

// Reads the keyboard mapping afresh on each call and returns 0 if no key carries the symbol; X
// keycodes start at 8, so 0 cannot be a real one. Shifted columns are searched too, but no
// modifier is reported for them.
uint8_t XInput::keycodeFor(unsigned keysym) {
    const xcb_setup_t* setup = xcb_get_setup(_c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        _c, xcb_get_keyboard_mapping(_c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    uint8_t code = 0;
    if (reply != nullptr) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int i = 0; i < count * reply->keysyms_per_keycode && code == 0; ++i) {
            if (syms[i] == keysym) {
                // Dividing by the symbols per keycode turns the flat index into a row. With 7
                // symbols per keycode and a first keycode of 8, index 16 is in row 2 and gives
                // keycode 10.
                code = static_cast<uint8_t>(setup->min_keycode + i / reply->keysyms_per_keycode);
            }
        }
        free(reply);
    }
    return code;
}

void XInput::key(unsigned keysym) {
    const uint8_t code = keycodeFor(keysym);
    fake(XCB_KEY_PRESS, code);
    QTest::qWait(30);
    fake(XCB_KEY_RELEASE, code);
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so it runs at least once even with a timeout of 0,
    // and once more after the last pause.
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

int runProgramTests(int argc, char** argv, const char* what) {
    ::testing::InitGoogleTest(&argc, argv);
    // Checked before the QGuiApplication is created, because Qt's xcb platform aborts the process
    // when it cannot reach a display.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the %s needs one (scripts/test.sh starts Xvfb).\n", what);
        return 77;
    }
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

QImage grabWindow(const XWindow& window) {
    // Captures the whole screen and cuts the window out, so anything covering the window shows up
    // in the result. The geometry must still match where the window is.
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return screen.copy(window.geometry);
}

} // namespace velmora::testing
