#pragma once

#include "app/ui/effects/motion_painted_item.h"

#include <QColor>
#include <QList>
#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace velmora {

// Glyphs swirling over the dice table while the dice are held or in flight,
// and a ring of 4, 5 and 6 bursting when a cee-lo 4-5-6 lands. Still and
// empty under reduced motion; the geometry is DiceOverlayGeometry's.
class DiceGlyphStorm : public MotionPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY changed)
    Q_PROPERTY(int jackpotCount READ jackpotCount WRITE setJackpotCount NOTIFY changed)
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY changed)
    Q_PROPERTY(int seed READ seed WRITE setSeed NOTIFY changed)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed)
    Q_PROPERTY(bool rolling READ rolling NOTIFY runningChanged)
    Q_PROPERTY(bool jackpotRunning READ jackpotRunning NOTIFY runningChanged)

public:
    explicit DiceGlyphStorm(QQuickItem* parent = nullptr);

    double intensity() const { return _intensity; }
    void setIntensity(double intensity);
    int jackpotCount() const { return _jackpotCount; }
    void setJackpotCount(int count);
    QList<QColor> colors() const { return _colors; }
    void setColors(const QList<QColor>& colors);
    int seed() const { return _seed; }
    void setSeed(int seed);
    QString roomId() const { return _roomId; }
    void setRoomId(const QString& id);
    bool rolling() const;
    bool jackpotRunning() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void changed();
    void runningChanged();

protected:
    void componentComplete() override;
    void motionPreferenceChanged() override;

private:
    void syncRolling();
    QList<quint32> argbColors() const;

    double _intensity = 0.0;
    int _jackpotCount = 0;
    QList<QColor> _colors;
    int _seed = 0;
    QString _roomId = QStringLiteral("table");
    QVariantAnimation* _roll;
    QVariantAnimation* _jackpot;
};

// A small banknote around the painter's origin, `size` wide, in `color`.
void paintDiceBanknote(QPainter& painter, const QColor& color, double size);

} // namespace velmora
