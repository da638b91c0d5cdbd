#pragma once

// Driving the real Velmora program under X: start it, find its window, send
// it window-manager requests and real key presses (XTest), and read its log.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>

#include <xcb/xcb.h>

#include <optional>

namespace velmora::e2e {

struct XWindow {
    xcb_window_t id = 0;
    QRect geometry;
};

std::optional<XWindow> findWindow(xcb_connection_t* c, xcb_window_t parent, const QString& title);
std::optional<XWindow> waitForWindow(xcb_connection_t* c, int timeoutMs,
                                     const QString& title = QStringLiteral("Velmora"));
void sendDeleteWindow(xcb_connection_t* c, xcb_window_t w);
// Presses and releases a key through XTest, with modifiers held around it
// (X keysyms, for example 0xffe3 for Control_L and 'q').
void pressKey(xcb_connection_t* c, unsigned keysym, std::initializer_list<unsigned> modifiers = {});
QSize rootSize(xcb_connection_t* c);
// Gives the window the keyboard focus (there is no window manager to do it).
void focusWindow(xcb_connection_t* c, xcb_window_t w);
// The length in 32-bit units of a window property (0 when it is not set).
uint32_t propertyLength(xcb_connection_t* c, xcb_window_t w, const char* name);
void moveWindow(xcb_connection_t* c, xcb_window_t w, const QRect& geometry);

class VelmoraProcess {
public:
    explicit VelmoraProcess(const QString& configHome, const QProcessEnvironment& extra = {});
    ~VelmoraProcess();
    bool waitForOutput(const QString& text, int timeoutMs);
    bool waitForFinished(int timeoutMs);
    QProcess process;
    QString output;
};

} // namespace velmora::e2e
