#pragma once

#include <QColor>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The adventure hero's painted layers for one moment of its loop: the route
// rings with their moving dots, the glowing compass disc and the three badge
// discs (their emoji and the compass icon are laid over it by the QML).
// Under reduced motion it shows the still frame.
class AdventureHeroPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor primary MEMBER _primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary MEMBER _secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary MEMBER _tertiary NOTIFY colorsChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(int periodMs READ periodMs CONSTANT)
    Q_PROPERTY(double stillProgress READ stillProgress CONSTANT)
    Q_PROPERTY(double discRotation READ discRotation NOTIFY progressChanged)
    // Room around the hero's box for the badges and glows that reach past it.
    Q_PROPERTY(double margin MEMBER _margin NOTIFY colorsChanged)

public:
    explicit AdventureHeroPainter(QQuickItem* parent = nullptr);

    double progress() const { return _progress; }
    void setProgress(double progress);
    bool reducedMotion() const { return _reducedMotion; }
    static int periodMs();
    static double stillProgress();
    // The disc's turn in degrees.
    double discRotation() const;
    // Badge i's centre in the item, at the current progress.
    Q_INVOKABLE QPointF badgeCentre(int badge) const;
    Q_INVOKABLE static QString badgeEmoji(int badge);

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void progressChanged();
    void colorsChanged();
    void reducedMotionChanged();

private:
    QColor badgeColor(int badge) const;

    double _progress = 0;
    QColor _primary{0xFF, 0x4F, 0xD8};
    QColor _secondary{0x2A, 0xF5, 0xFF};
    QColor _tertiary{0xFF, 0xE0, 0x66};
    bool _reducedMotion = false;
    double _margin = 0;
};

} // namespace velmora
