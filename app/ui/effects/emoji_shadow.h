/*
 * Carries the settings of a shadow for QML and reports a change to any of them through the single
 * signal changed(). The setters share assign(), so a listener can simply repaint on that signal
 * without asking which value moved.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// One text shadow of an EmojiText: colour, offset and blur radius.
class EmojiShadow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double offsetX READ offsetX WRITE setOffsetX NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY WRITE setOffsetY NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)

public:
    explicit EmojiShadow(QObject* parent = nullptr) : QObject(parent) {}

    QColor color() const { return _color; }
    void setColor(const QColor& color) { assign(_color, color); }
    double offsetX() const { return _offsetX; }
    void setOffsetX(double x) { assign(_offsetX, x); }
    double offsetY() const { return _offsetY; }
    void setOffsetY(double y) { assign(_offsetY, y); }
    double blur() const { return _blur; }
    void setBlur(double blur) { assign(_blur, blur); }

Q_SIGNALS:
    void changed();

private:
    template <typename T>
    void assign(T& field, const T& value) {
        // Skipping equal values keeps a binding that yields the same result again from causing a
        // repaint.
        if (field != value) {
            field = value;
            Q_EMIT changed();
        }
    }

    // With these defaults the shadow is sharp and lies exactly beneath the text, until an offset
    // or a blur brings it out.
    QColor _color = Qt::black;
    double _offsetX = 0.0;
    double _offsetY = 0.0;
    double _blur = 0.0;
};

} // namespace velmora
