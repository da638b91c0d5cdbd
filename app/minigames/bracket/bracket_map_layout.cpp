/*
 * Works out the bracket map as plain data: how many columns a field of entrants needs, how large
 * they are and what each slot shows. Both the sizing and the contents start from columnCount, so
 * they agree on the number of rounds. Nothing is kept between calls; the caller passes the rounds,
 * the space and the current match each time.
 */
#include "app/minigames/bracket/bracket_map_layout.h"

#include <algorithm>
#include <cmath>

namespace velmora {

BracketMapMetrics BracketMapMetrics::of(bool compact) {
    if (compact) {
        // Filled by position in the field order of BracketMapMetrics, so reordering those fields
        // would silently swap these values.
        return {8, 6, 4, 17, 5, 19, 76};
    }
    return {};
}

double BracketMapSize::slotHeight(int slotCount, const BracketMapMetrics& metrics) const {
    const int count = std::max(1, slotCount);
    const double available = contentHeight - metrics.headerHeight - metrics.headerGap -
                             metrics.slotGap * (count - 1);
    // A regular map 236 high leaves 168 for 8 slots, 21 each, and 210 for a single slot.
    return std::max(metrics.minSlotHeight, available / count);
}

int BracketMapLayout::columnCount(int entrantCount) {
    if (entrantCount < 1) {
        return 1;
    }
    // Truncated quotient of the logarithms, as the map has always counted.
    const int count = static_cast<int>(std::log(static_cast<double>(entrantCount)) / std::log(2.0)) + 1;
    return std::max(1, count);
}

QString BracketMapLayout::roundTitle(int column, int columnCount) {
    if (column == columnCount - 1) {
        return QStringLiteral("Winner");
    }
    if (column == columnCount - 2) {
        return QStringLiteral("Final");
    }
    return QStringLiteral("R") + QString::number(column + 1);
}

BracketMapSize BracketMapLayout::size(double width, double height, int entrantCount, bool compact) {
    const BracketMapMetrics m = BracketMapMetrics::of(compact);
    const int columns = columnCount(entrantCount);
    BracketMapSize size;
    const double inner = std::max(0.0, width - 2 * m.padding);
    // With 8 entrants at width 300, four columns would get 64 each, so the minimum of 82 applies
    // and the content grows to 352, wider than the 280 inside the padding.
    size.columnWidth = std::max(m.minColumnWidth, (inner - m.columnGap * (columns - 1)) / columns);
    size.contentWidth = columns * size.columnWidth + m.columnGap * (columns - 1);
    const double needed = m.headerHeight + m.headerGap + entrantCount * m.minSlotHeight +
                          std::max(entrantCount - 1, 0) * m.slotGap;
    size.contentHeight = std::max(std::max(0.0, height - 2 * m.padding), needed);
    return size;
}

QList<BracketMapColumn> BracketMapLayout::columns(const QList<QStringList>& rounds, int entrantCount,
                                                  std::optional<int> activeRound,
                                                  std::optional<int> activeMatch,
                                                  const std::optional<QString>& champion) {
    const int count = columnCount(entrantCount);
    QList<BracketMapColumn> result;
    for (int i = 0; i < count; ++i) {
        BracketMapColumn column;
        column.title = roundTitle(i, count);
        const QStringList names = i < rounds.size() ? rounds.at(i) : QStringList{};
        // Each round halves the one before, 8, 4, 2, 1, and never drops below one slot.
        const int slotCount = std::max(1, entrantCount >> i);
        for (int j = 0; j < slotCount; ++j) {
            BracketMapSlot slot;
            if (j < names.size()) {
                slot.label = names.at(j);
                slot.look = BracketSlotLook::filled;
            }
            // activeMatch is the slot index of the match's first name, so 2 marks slots 2 and 3.
            // An empty activeRound matches no column.
            const bool active = activeRound == i && activeMatch &&
                                (j == *activeMatch || j == *activeMatch + 1);
            const bool isChampion = champion && j < names.size() && names.at(j) == *champion;
            // Tested before active, and by name, so the winner is marked in each column that lists
            // that name.
            if (isChampion) {
                slot.look = BracketSlotLook::champion;
            } else if (active) {
                slot.look = BracketSlotLook::active;
            }
            column.slots.append(slot);
        }
        result.append(column);
    }
    return result;
}

} // namespace velmora
