#pragma once

#include <QList>
#include <QPointF>
#include <QString>

namespace velmora {

// A dice room: what the set-up screen shows in its tiles and the colours the
// roll screen hands to the 3D table. The catalogue is fixed; every room is
// open to every user.
struct DiceEnvironment {
    QString id;
    QString name;
    QString blurb;
    QString emoji;
    // Application image asset.
    QString backdropAsset;
    // Where the backdrop sits inside a box it covers and is cropped to:
    // x and y from -1 to 1, x to the right, y downward.
    QPointF backdropAlignment;
    // ARGB. The table's felt.
    quint32 baseColor;
    // ARGB. Sky and fog.
    quint32 deepColor;
    // ARGB. The first accent light, rails and bursts.
    quint32 accentColor;

    // The default room wherever none is given.
    static const DiceEnvironment& table();
    static const DiceEnvironment& streetCash();
    static const DiceEnvironment& cyberRolls();

    friend bool operator==(const DiceEnvironment&, const DiceEnvironment&) = default;
};

// The three rooms in catalogue order: table, street_cash, cyber_rolls.
const QList<DiceEnvironment>& diceRooms();

// The room with that id, or nullptr when there is none.
const DiceEnvironment* findDiceRoom(const QString& id);

} // namespace velmora
