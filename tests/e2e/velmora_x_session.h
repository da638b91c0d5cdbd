#pragma once

// Drives the real Velmora program under X from outside: starts it, finds its
// window, grabs that window's pixels, sends pointer and key input through the
// XTEST extension and asks the window to close like a window manager would.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <optional>

namespace velmora::testing {

struct XWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

class VelmoraProcess {
public:
    explicit VelmoraProcess(const QString& configHome, const QProcessEnvironment& extra = {});
    ~VelmoraProcess();
    // Reads output until `text` appears, the time runs out or the program ends.
    bool waitForOutput(const QString& text, int timeoutMs);
    // The same until `done` holds for the output read so far.
    bool waitForOutput(const std::function<bool(const QString&)>& done, int timeoutMs);
    // Reads what the program wrote so far.
    const QString& drain();
    QProcess process;
    QString output;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool isConnected() const;
    xcb_connection_t* connection() const { return _c; }

    std::optional<XWindow> findWindow(const QString& title) const;
    std::optional<XWindow> waitForWindow(const QString& title, int timeoutMs) const;
    void requestClose(xcb_window_t window) const;
    void resize(XWindow& window, QSize size) const;
    // Moves and resizes it at once, as a user dragging its frame would.
    void place(XWindow& window, QRect geometry) const;
    // Gives it the keyboard focus (there is no window manager to do it).
    void focus(const XWindow& window) const;
    // The length in 32-bit units of one of its properties (0 when not set).
    uint32_t propertyLength(const XWindow& window, const char* name) const;
    QSize screenSize() const;
    // The window's own pixels, whatever lies above it.
    QImage grab(const XWindow& window) const;

    // Positions in the window's coordinates.
    void moveTo(const XWindow& window, QPointF at) const;
    void press(int button = 1) const;
    void release(int button = 1) const;
    void click(const XWindow& window, QPointF at) const;
    // Presses at `from`, moves through `path` with `stepMs` between points, releases.
    void drag(const XWindow& window, const QList<QPointF>& path, int stepMs) const;
    void typeText(const QString& text) const;
    // Keysyms, for example 0xff0d (Return); `control` holds Control around it.
    void key(unsigned keysym, bool control = false) const;

private:
    std::optional<unsigned> keycodeOf(unsigned keysym) const;
    void fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0) const;

    xcb_connection_t* _c = nullptr;
    xcb_window_t _root = 0;
    std::map<unsigned, unsigned> _keycodes;
};

} // namespace velmora::testing
