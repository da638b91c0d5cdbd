#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <functional>
#include <optional>

namespace velmora::testing {

// A top-level window of the X display.
struct XWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

std::optional<XWindow> findWindow(xcb_connection_t* c, xcb_window_t parent, const QString& title);
// Polls for a mapped window titled "Velmora".
std::optional<XWindow> waitForWindow(xcb_connection_t* c, int timeoutMs);
void sendDeleteWindow(xcb_connection_t* c, xcb_window_t w);

// The real Velmora program with its own configuration folder.
class VelmoraProcess {
public:
    explicit VelmoraProcess(const QString& configHome);
    ~VelmoraProcess();
    bool waitForOutput(const QString& text, int timeoutMs);
    // Asks the window to close until the program quits.
    bool closeWindow(xcb_connection_t* c, const XWindow& window);
    QProcess process;
    QString output;
};

// What a user does with the pointer and keyboard, sent through the X test
// extension so the program receives real input events.
class XInput {
public:
    explicit XInput(xcb_connection_t* c);
    void moveTo(QPoint screen);
    void press(int button = 1);
    void release(int button = 1);
    void click(QPoint screen);
    // A drag from `from` to `to` in `steps` moves, `stepMs` apart.
    void drag(QPoint from, QPoint to, int steps, int stepMs);
    // A key by its X key symbol (0xff09 Tab, 0x20 space, 0xff0d Return).
    void key(unsigned keysym);

private:
    void fake(uint8_t type, uint8_t detail, QPoint at = {});
    uint8_t keycodeFor(unsigned keysym);

    xcb_connection_t* _c;
    xcb_window_t _root;
};

// The window's pixels as shown on the screen.
QImage grabWindow(const XWindow& window);

// Polls the condition every 100 ms (events keep flowing); false after the timeout.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs);

// The main of a test that drives the program: skips (77) without an X display.
int runProgramTests(int argc, char** argv, const char* what);

} // namespace velmora::testing
