#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// What JuiceButton.qml draws and how it answers the pointer: ring colours,
// shadow strength and the press scale. Disabled buttons ignore the pointer.
class JuiceButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool pressed READ pressed NOTIFY pressedChanged)
    Q_PROPERTY(QColor ringStart READ ringStart NOTIFY colorsChanged)
    Q_PROPERTY(QColor ringEnd READ ringEnd NOTIFY colorsChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY shadowChanged)
    Q_PROPERTY(double scale READ scale NOTIFY pressedChanged)

public:
    static constexpr double kPressedScale = 0.94;

    explicit JuiceButtonState(QObject* parent = nullptr) : QObject(parent) {}

    QList<QColor> colors() const { return _colors; }
    void setColors(const QList<QColor>& colors);
    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    bool pressed() const { return _pressed; }

    // Two or more colours as given; one colour doubled; none gives white.
    QColor ringStart() const;
    QColor ringEnd() const;
    // The first ring colour at 0.35 when enabled, 0.12 when not.
    QColor shadowColor() const;
    double scale() const { return _pressed ? kPressedScale : 1.0; }

    Q_INVOKABLE void press();
    Q_INVOKABLE void cancel();
    // Pointer up: clears the press, then activates when the pointer is still on the button.
    Q_INVOKABLE void release(bool inside = true);

Q_SIGNALS:
    void colorsChanged();
    void enabledChanged();
    void pressedChanged();
    void shadowChanged();
    void activated();

private:
    void setPressed(bool pressed);

    QList<QColor> _colors;
    bool _enabled = true;
    bool _pressed = false;
};

} // namespace velmora
