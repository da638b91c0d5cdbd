#pragma once

#include <QQuickWindow>

namespace velmora::shell {

// The one main window: resizable, titled "Velmora", hosting the engine's view.
class MainWindow : public QQuickWindow {
    Q_OBJECT

public:
    MainWindow();
};

} // namespace velmora::shell
