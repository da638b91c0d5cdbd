/*
 * Runs the program as a child process and acts on its window over a separate xcb connection.
 * VelmoraProcess starts the child in its constructor and gathers its output in `output`, which
 * each wait or drain appends to. XSession finds a window by title and hands out an XWindow, whose
 * id addresses later requests and whose geometry turns window positions into screen positions for
 * injected input. That geometry is a snapshot, so a window moved by other means than resize or
 * place has to be looked up again. Check isConnected before the other calls: a failed connection
 * leaves the root and the key table unset.
 */
#include "e2e/velmora_x_session.h"

#include <QElapsedTimer>
#include <QTest>

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace velmora::testing {
namespace {

// Makes one round trip per call and creates the atom if the server does not know it yet. A failed
// request gives XCB_ATOM_NONE. The caller of xcb owns the reply, hence the free, which accepts
// null.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QString windowName(xcb_connection_t* c, xcb_window_t w) {
    // The limit of 256 counts 32-bit units, so up to 1024 bytes of title are read. A title stored
    // under a type other than UTF8_STRING comes back without a value and yields an empty name.
    auto cookie = xcb_get_property(c, 0, w, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QString name;
    if (reply != nullptr && xcb_get_property_value_length(reply) > 0) {
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return name;
}

// Searches depth first, because a window manager may put the program's window inside a frame
// window. A window with the right title that is not viewable yet is passed over together with its
// children, and the search goes on with its siblings.
std::optional<XWindow> findBelow(xcb_connection_t* c, xcb_window_t parent, const QString& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    // A window can vanish between being listed and being queried, so a missing reply counts as
    // nothing found here.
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
            // A window's own geometry is relative to its parent, so its corner (0, 0) is
            // translated to root coordinates. Falling back to `parent` just keeps the request well
            // formed: without `geo` the result is dropped below.
            auto* pos = xcb_translate_coordinates_reply(
                c, xcb_translate_coordinates(c, children[i], geo ? geo->root : parent, 0, 0),
                nullptr);
            if (mapped && geo && pos) {
                found = XWindow{children[i], QRect(pos->dst_x, pos->dst_y, geo->width, geo->height)};
            }
            free(geo);
            free(pos);
        } else {
            found = findBelow(c, children[i], title);
        }
    }
    // `children` points into this reply, so it can be freed no earlier than after the loop.
    free(tree);
    return found;
}

} // namespace

VelmoraProcess::VelmoraProcess(const QString& configHome, const QProcessEnvironment& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Applied last, so an entry in `extra` replaces both the inherited value and the two set
    // above.
    for (const QString& key : extra.keys()) {
        env.insert(key, extra.value(key));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELMORA_EXECUTABLE), {});
}

VelmoraProcess::~VelmoraProcess() {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Gives the killed child up to 5 seconds to end before the QProcess member is destroyed.
        process.waitForFinished(5000);
    }
}

bool VelmoraProcess::waitForOutput(const QString& text, int timeoutMs) {
    return waitForOutput([&](const QString& read) { return read.contains(text); }, timeoutMs);
}

bool VelmoraProcess::waitForOutput(const std::function<bool(const QString&)>& done, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // `done` is tested against everything gathered so far, so text that arrived before this call
    // ends the wait at once. Short reads of 50 ms keep the timeout and the exit check responsive.
    while (!done(output) && timer.elapsed() < timeoutMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(50);
        output += QString::fromUtf8(process.readAll());
        QCoreApplication::processEvents();
    }
    // Picks up what the program wrote just before it ended, so a last line followed by an exit
    // still counts.
    output += QString::fromUtf8(process.readAll());
    return done(output);
}

// Waits at most 10 ms for new output, then returns the whole text since the start and not just the
// new part.
const QString& VelmoraProcess::drain() {
    process.waitForReadyRead(10);
    output += QString::fromUtf8(process.readAll());
    return output;
}

XSession::XSession() : _c(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(_c) != 0) {
        return;
    }
    const xcb_setup_t* setup = xcb_get_setup(_c);
    _root = xcb_setup_roots_iterator(setup).data->root;
    const uint8_t first = setup->min_keycode;
    // With keycodes 8 to 255 this gives 248, which still fits in the byte the request takes.
    const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    auto* mapping = xcb_get_keyboard_mapping_reply(
        _c, xcb_get_keyboard_mapping(_c, first, count), nullptr);
    if (mapping != nullptr) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        // The reply is a flat table with `per` symbols for each keycode. With 7 per keycode and a
        // first keycode of 8, k = 3 reads index 21 and belongs to keycode 11.
        const int per = mapping->keysyms_per_keycode;
        for (int k = 0; k < count; ++k) {
            // Only the unshifted symbol: tests type lower-case text.
            const unsigned sym = syms[k * per];
            // The first keycode that carries a symbol wins, and 0 marks an empty slot.
            if (sym != 0 && _keycodes.find(sym) == _keycodes.end()) {
                _keycodes[sym] = first + k;
            }
        }
        free(mapping);
    }
}

// xcb_connect returns an object even when it fails, and that one has to be disconnected too.
XSession::~XSession() { xcb_disconnect(_c); }

bool XSession::isConnected() const { return xcb_connection_has_error(_c) == 0; }

std::optional<XWindow> XSession::findWindow(const QString& title) const {
    return findBelow(_c, _root, title);
}

std::optional<XWindow> XSession::waitForWindow(const QString& title, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    // The window is looked up about every 100 ms, and qWait keeps this process's own events
    // running. A timeout of 0 returns without looking.
    while (timer.elapsed() < timeoutMs) {
        if (auto w = findWindow(title)) {
            return w;
        }
        QTest::qWait(100);
    }
    return std::nullopt;
}

void XSession::requestClose(xcb_window_t w) const {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = atom(_c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(_c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is the program itself.
    xcb_send_event(_c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    // xcb buffers requests, so without the flush the message could stay in this process while the
    // caller waits for the exit.
    xcb_flush(_c);
}

void XSession::resize(XWindow& window, QSize size) const {
    const uint32_t values[] = {static_cast<uint32_t>(size.width()), static_cast<uint32_t>(size.height())};
    // The values must follow the order of the mask bits, width before height.
    xcb_configure_window(_c, window.id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(_c);
    // Records the requested size without asking the server whether the window took it.
    window.geometry.setSize(size);
}

void XSession::place(XWindow& window, QRect geometry) const {
    const uint32_t values[] = {static_cast<uint32_t>(geometry.x()), static_cast<uint32_t>(geometry.y()),
                               static_cast<uint32_t>(geometry.width()),
                               static_cast<uint32_t>(geometry.height())};
    xcb_configure_window(_c, window.id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(_c);
    window.geometry = geometry;
}

void XSession::focus(const XWindow& window) const {
    // If the window stops being viewable, the focus reverts to the pointer root.
    xcb_set_input_focus(_c, XCB_INPUT_FOCUS_POINTER_ROOT, window.id, XCB_CURRENT_TIME);
    xcb_flush(_c);
}

uint32_t XSession::propertyLength(const XWindow& window, const char* name) const {
    auto* reply = xcb_get_property_reply(
        _c, xcb_get_property(_c, 0, window.id, atom(_c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    // Asking for zero units returns no data but reports the full size in bytes_after, so a
    // property of 16 bytes gives 4.
    const uint32_t length = reply ? reply->bytes_after / 4 : 0;
    free(reply);
    return length;
}

QSize XSession::screenSize() const {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(_c)).data;
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

QImage XSession::grab(const XWindow& window) const {
    const auto w = static_cast<uint16_t>(window.geometry.width());
    const auto h = static_cast<uint16_t>(window.geometry.height());
    // The size comes from the stored geometry. A rectangle reaching outside the real window makes
    // the request fail, and the caller then gets a null image.
    auto* reply = xcb_get_image_reply(
        _c, xcb_get_image(_c, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0, w, h, ~0u), nullptr);
    if (reply == nullptr) {
        return {};
    }
    const int length = xcb_get_image_data_length(reply);
    QImage image;
    // Format_RGB32 needs four bytes per pixel, so an 800 by 600 window must deliver 1920000 bytes.
    // Other layouts give a null image.
    if (reply->depth >= 24 && length >= w * h * 4) {
        // The QImage merely wraps the reply's buffer, so it is copied before that buffer is freed.
        image = QImage(xcb_get_image_data(reply), w, h, w * 4, QImage::Format_RGB32).copy();
    }
    free(reply);
    return image;
}

// `detail` is the button or keycode, or 0 for a motion to an absolute position. Coordinates are
// relative to the root and matter for motion.
void XSession::fake(uint8_t type, uint8_t detail, int16_t x, int16_t y) const {
    xcb_test_fake_input(_c, type, detail, XCB_CURRENT_TIME, _root, x, y, 0);
    xcb_flush(_c);
}

void XSession::moveTo(const XWindow& window, QPointF at) const {
    // For a window at (100, 50), the position (4.6, 3.2) rounds to (5, 3) and the pointer goes to
    // (105, 53).
    const QPoint p = window.geometry.topLeft() + at.toPoint();
    fake(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y()));
}

void XSession::press(int button) const { fake(XCB_BUTTON_PRESS, static_cast<uint8_t>(button)); }

void XSession::release(int button) const { fake(XCB_BUTTON_RELEASE, static_cast<uint8_t>(button)); }

void XSession::click(const XWindow& window, QPointF at) const {
    moveTo(window, at);
    QTest::qWait(60);
    press();
    QTest::qWait(60);
    release();
    QTest::qWait(60);
}

// The first point is where the button goes down, and the others are visited with it held. A path
// of one point therefore becomes a press and release in place.
void XSession::drag(const XWindow& window, const QList<QPointF>& path, int stepMs) const {
    if (path.isEmpty()) {
        return;
    }
    moveTo(window, path.front());
    QTest::qWait(80);
    press();
    for (const QPointF& point : path.mid(1)) {
        QTest::qWait(stepMs);
        moveTo(window, point);
    }
    QTest::qWait(stepMs);
    release();
}

std::optional<unsigned> XSession::keycodeOf(unsigned keysym) const {
    const auto it = _keycodes.find(keysym);
    return it == _keycodes.end() ? std::nullopt : std::optional<unsigned>(it->second);
}

void XSession::key(unsigned keysym, bool control) const {
    const auto code = keycodeOf(keysym);
    const auto ctrl = keycodeOf(0xffe3); // Control_L
    // Returns before Control goes down, so an unknown key cannot leave it held.
    if (!code) {
        return;
    }
    if (control && ctrl) {
        fake(XCB_KEY_PRESS, static_cast<uint8_t>(*ctrl));
    }
    fake(XCB_KEY_PRESS, static_cast<uint8_t>(*code));
    QTest::qWait(20);
    fake(XCB_KEY_RELEASE, static_cast<uint8_t>(*code));
    // Control is released last, so it covers the whole keystroke.
    if (control && ctrl) {
        fake(XCB_KEY_RELEASE, static_cast<uint8_t>(*ctrl));
    }
    QTest::qWait(20);
}

void XSession::typeText(const QString& text) const {
    for (const QChar ch : text) {
        // Latin-1 characters are their own keysyms.
        key(ch == QLatin1Char(' ') ? 0x20u : ch.unicode());
    }
}

} // namespace velmora::testing
