#pragma once

#include "app/minigames/duel/duel_screen_state.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// Paints the arena's grid, centre glow and rails, the puck's trail and the
// puck itself from the duel state, once per frame. Takes no taps.
class DuelArenaView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::DuelScreenState* duel READ duel WRITE setDuel NOTIFY duelChanged)

public:
    explicit DuelArenaView(QQuickItem* parent = nullptr);

    DuelScreenState* duel() const { return _duel; }
    void setDuel(DuelScreenState* duel);
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void duelChanged();

private:
    QPointer<DuelScreenState> _duel;
};

} // namespace velmora
