#pragma once

#include "app/ui/effects/motion_painted_item.h"

#include <QtQml/qqmlregistration.h>

class QVariantAnimation;

namespace velmora {

// The cyber room's rain of code glyphs behind the dice; nothing in the other
// rooms or under reduced motion, and its clock stands still then.
class DiceRoomAtmosphere : public MotionPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    explicit DiceRoomAtmosphere(QQuickItem* parent = nullptr);

    QString roomId() const { return _roomId; }
    void setRoomId(const QString& id);
    bool running() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void roomIdChanged();
    void runningChanged();

protected:
    void motionPreferenceChanged() override;

private:
    void syncMotion();

    QString _roomId;
    QVariantAnimation* _clock = nullptr;
};

} // namespace velmora
