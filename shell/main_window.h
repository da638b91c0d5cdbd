#pragma once

#include "shell/window_placement.h"

#include <QQuickWindow>

namespace velmora::shell {

// The one main window: resizable, titled "Velmora", hosting the engine's view.
// It opens where it was last left, never larger than the screen's available
// area, and keeps its place when the program quits.
class MainWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit MainWindow(WindowPlacement placement = WindowPlacement());

    void rememberPlacement() const;

private:
    WindowPlacement _placement;
};

} // namespace velmora::shell
