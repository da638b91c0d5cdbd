#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// One slot of the bracket map and how it looks.
enum class BracketSlotLook { empty, filled, active, champion };

struct BracketMapSlot {
    QString label;
    BracketSlotLook look = BracketSlotLook::empty;
};

struct BracketMapColumn {
    QString title;
    QList<BracketMapSlot> slots;
};

// Paddings and minimum sizes of the map, compact or regular.
struct BracketMapMetrics {
    double padding = 10;
    double columnGap = 8;
    double slotGap = 6;
    double headerHeight = 19;
    double headerGap = 7;
    double minSlotHeight = 21;
    double minColumnWidth = 82;

    static BracketMapMetrics of(bool compact);
};

// The map's content size for the space it gets; it scrolls beyond the view.
struct BracketMapSize {
    double columnWidth = 0;
    double contentWidth = 0;
    double contentHeight = 0;
    double slotHeight(int slotCount, const BracketMapMetrics& metrics) const;
};

// The live map of a bracket: one column per round (R1.., Final, Winner), the
// names reached so far, the slots of the current match and the champion's path.
class BracketMapLayout {
public:
    // floor(ln n / ln 2) + 1, at least 1.
    static int columnCount(int entrantCount);
    // "Winner" for the last column, "Final" before it, else "R<i+1>".
    static QString roundTitle(int column, int columnCount);
    static BracketMapSize size(double width, double height, int entrantCount, bool compact);

    static QList<BracketMapColumn> columns(const QList<QStringList>& rounds, int entrantCount,
                                           std::optional<int> activeRound,
                                           std::optional<int> activeMatch,
                                           const std::optional<QString>& champion);
};

} // namespace velmora
