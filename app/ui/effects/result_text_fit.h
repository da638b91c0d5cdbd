/*
 * Gives QML a font size that follows a text, its font and the room it has. The inputs and the
 * result share one change signal, so setting any input makes bindings to the size read it again.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The font size JuicyResultText.qml shows a text in: the largest that fits
// the available width in maxLines lines (see fitFontSize).
class ResultTextFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(double maxFontSize READ maxFontSize WRITE setMaxFontSize NOTIFY inputsChanged)
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY inputsChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY inputsChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY inputsChanged)

public:
    explicit ResultTextFit(QObject* parent = nullptr) : QObject(parent) {}

    QString text() const { return _text; }
    void setText(const QString& text);
    double availableWidth() const { return _width; }
    void setAvailableWidth(double width);
    double maxFontSize() const { return _maxFontSize; }
    void setMaxFontSize(double size);
    int maxLines() const { return _maxLines; }
    void setMaxLines(int lines);
    QFont font() const { return _font; }
    void setFont(const QFont& font);

    double fontSize() const;

Q_SIGNALS:
    // Also announces fontSize, which has no signal of its own; a new input that affects the fit
    // must emit it too.
    void inputsChanged();

private:
    QString _text;
    // Stays 0 until a width is set, and fontSize() passes it to the fit unchanged.
    double _width = 0.0;
    double _maxFontSize = 40.0;
    int _maxLines = 2;
    QFont _font;
};

} // namespace velmora
