/*
 * Starts the program on a given configuration folder and collects its output, and talks to the X
 * server to find, focus, move, close and type into windows. The X functions share only the
 * connection passed in, and take the window id that findWindow or waitForWindow returns. Key
 * presses go to whichever window holds the focus, so focusWindow belongs before pressKey.
 * Functions that only send requests end with a flush, since xcb otherwise holds them in its
 * buffer.
 */
#include "velmora_process.h"

#include <QElapsedTimer>
#include <QTest>

#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>

namespace velmora::e2e {
namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    // The zero lets the server create the atom when it does not exist yet, so XCB_ATOM_NONE means
    // the request itself failed.
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QString windowName(xcb_connection_t* c, xcb_window_t w) {
    // The length counts four-byte units, so a title is cut at 1024 bytes.
    auto cookie = xcb_get_property(c, 0, w, internAtom(c, "_NET_WM_NAME"),
                                   internAtom(c, "UTF8_STRING"), 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    QString name;
    if (reply != nullptr && xcb_get_property_value_length(reply) > 0) {
        name = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                 xcb_get_property_value_length(reply));
    }
    free(reply);
    return name;
}

xcb_keycode_t keycodeFor(xcb_connection_t* c, unsigned keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    // X keycodes start at 8, which leaves 0 free to mean not found.
    xcb_keycode_t found = 0;
    if (reply != nullptr) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int per = reply->keysyms_per_keycode;
        for (int i = 0; i < count * per && found == 0; ++i) {
            if (syms[i] == keysym) {
                // Each keycode owns a run of per keysyms: with first 8 and per 7, index 16 gives 8
                // + 16 / 7 = 10. The column is dropped, so a shifted symbol yields its key without
                // Shift.
                found = static_cast<xcb_keycode_t>(first + i / per);
            }
        }
    }
    free(reply);
    return found;
}

void fakeKey(xcb_connection_t* c, uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

} // namespace

std::optional<XWindow> findWindow(xcb_connection_t* c, xcb_window_t parent, const QString& title) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
    if (tree == nullptr) {
        return std::nullopt;
    }
    std::optional<XWindow> found;
    xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        // The search goes depth first. A window with the right title that is not viewable is
        // passed over, and its children are not searched.
        if (windowName(c, children[i]) == title) {
            auto* attrs = xcb_get_window_attributes_reply(
                c, xcb_get_window_attributes(c, children[i]), nullptr);
            const bool mapped = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attrs);
            auto* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
            // Geometry is relative to the parent, so the origin is translated to root coordinates.
            // A window destroyed between these requests gives null replies and is skipped.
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

std::optional<XWindow> waitForWindow(xcb_connection_t* c, int timeoutMs, const QString& title) {
    QElapsedTimer timer;
    timer.start();
    // Only the first screen is searched, and a timeout of 0 returns without looking.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    while (timer.elapsed() < timeoutMs) {
        if (auto w = findWindow(c, root, title)) {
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
    // With an empty event mask the message goes to the client that created the window, which
    // handles the close itself; nothing here waits for it.
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void pressKey(xcb_connection_t* c, unsigned keysym, std::initializer_list<unsigned> modifiers) {
    for (unsigned modifier : modifiers) {
        fakeKey(c, XCB_KEY_PRESS, keycodeFor(c, modifier));
    }
    const xcb_keycode_t code = keycodeFor(c, keysym);
    fakeKey(c, XCB_KEY_PRESS, code);
    fakeKey(c, XCB_KEY_RELEASE, code);
    // Released in reverse order, so Control then Shift comes up as Shift then Control.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
        fakeKey(c, XCB_KEY_RELEASE, keycodeFor(c, *it));
    }
    xcb_flush(c);
}

QSize rootSize(xcb_connection_t* c) {
    // Comes from the setup data received on connecting, so a later change of screen size does not
    // show.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    return QSize(screen->width_in_pixels, screen->height_in_pixels);
}

uint32_t propertyLength(xcb_connection_t* c, xcb_window_t w, const char* name) {
    // Asking for zero length transfers no data but reports the full size in bytes_after: 40 bytes
    // give 10.
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, internAtom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
    const uint32_t length = reply ? reply->bytes_after / 4 : 0;
    free(reply);
    return length;
}

void focusWindow(xcb_connection_t* c, xcb_window_t w) {
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void moveWindow(xcb_connection_t* c, xcb_window_t w, const QRect& geometry) {
    // The values must follow the mask bits from lowest to highest: x, y, width, height.
    const uint32_t values[] = {uint32_t(geometry.x()), uint32_t(geometry.y()),
                               uint32_t(geometry.width()), uint32_t(geometry.height())};
    xcb_configure_window(c, w,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    xcb_flush(c);
}

VelmoraProcess::VelmoraProcess(const QString& configHome, const QProcessEnvironment& extra) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Applied last, so extra can override the two settings above.
    for (const QString& key : extra.keys()) {
        env.insert(key, extra.value(key));
    }
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(VELMORA_EXECUTABLE), {});
}

VelmoraProcess::~VelmoraProcess() {
    // A program still running is killed and given up to 5 seconds to end before the QProcess
    // member is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool VelmoraProcess::waitForOutput(const QString& text, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    // Looks through everything collected so far, so text from before this call matches at once. An
    // exited program ends the wait early.
    while (!output.contains(text) && timer.elapsed() < timeoutMs &&
           process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        output += QString::fromUtf8(process.readAll());
    }
    // Picks up what arrived after the last read, such as the final lines before an exit.
    output += QString::fromUtf8(process.readAll());
    return output.contains(text);
}

bool VelmoraProcess::waitForFinished(int timeoutMs) {
    const bool finished = process.waitForFinished(timeoutMs);
    // Read on a timeout too, so output stays current either way.
    output += QString::fromUtf8(process.readAll());
    return finished;
}

} // namespace velmora::e2e
