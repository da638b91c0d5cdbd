#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// Desktop keys Qt Quick Controls leave out: Enter or Return on a focused
// button clicks it (Qt only uses Space), in pages and popups alike. The root
// view makes one for its window.
class KeyboardActivation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged)

public:
    explicit KeyboardActivation(QObject* parent = nullptr) : QObject(parent) {}

    QQuickWindow* window() const { return _window; }
    void setWindow(QQuickWindow* window);

    // Whether the key press activates `item` (a visible, enabled button).
    static bool activates(const QObject* item, int key, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void windowChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> _window;
};

} // namespace velmora
