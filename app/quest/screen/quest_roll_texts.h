#pragma once

#include "app/dice/die_kind.h"
#include "app/quest/quest_rolls.h"
#include "app/quest/quest_stats.h"

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

struct QuestApproach;
struct QuestHero;
struct QuestRoom;

// The quest screen's fixed texts and meaningful colours, filled from the run.
namespace QuestRollTexts {

inline constexpr QRgb kCyanAccent = 0xFF18FFFF;
inline constexpr QRgb kRedAccent = 0xFFFF5252;
inline constexpr QRgb kPurpleAccent = 0xFFE040FB;
inline constexpr QRgb kAmberAccent = 0xFFFFD740;
inline constexpr QRgb kDeepOrangeAccent = 0xFFFF6E40;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kTealAccent = 0xFF64FFDA;

struct Pill {
    QString text;
    bool highlighted = false;
    bool operator==(const Pill&) const = default;
};

enum class TileState { done, current, upcoming };

struct MapTile {
    int number = 0;
    QString emoji;
    // Empty when the tile is too low for it.
    QString caption;
    TileState state = TileState::upcoming;
    // The bar after this tile is cyan.
    bool barDone = false;
};

struct DieBox {
    QString label;
    QString caption;
    QRgb color = 0;
    QString value;
};

// The stats a run view shows.
struct RunFigures {
    int roomIndex = 0;
    int turn = 1;
    QuestStats stats;
};

QRgb dieColor(DieKind kind);
QString headerTitle();
QString headerText();
QString heroCompactLine(const QuestHero& hero);
QStringList heroPills(const QuestHero& hero);
// "Scout d6"
QString approachTitle(const QuestApproach& approach);
QList<Pill> statsPills(const RunFigures& figures, bool compact);
QList<MapTile> mapTiles(int roomIndex, const QString& heroEmoji, bool won, bool compact, double tileHeight);
QList<Pill> battlePills(int turn, const QuestRoom& room);
QString hpText(int hp, int maxHp);
double hpFraction(int hp, int maxHp);
QRgb heroBarColor(double fraction);
QRgb enemyBarColor(double fraction);
QString diePanelLabel(bool rolling);
QString diceStagePill(bool ready, int sides);
QString diceStateText(bool ready, bool rolling);
// The bottom line of the die panel: both rolls, the player's alone, or the status.
QString diePanelCaption(const QuestRolls& rolls, const QuestApproach& approach, const QString& enemy,
                        const QString& status);
QString completeText(bool won, const QuestStats& stats);
QString completeEmoji(bool won);
QList<DieBox> dieBoxes(const QuestRolls& rolls, int enemyDie);
QString shareDetail(const QuestHero& hero, int renown);
QString shareStatistics(const QuestStats& stats);

} // namespace QuestRollTexts

} // namespace velmora
