#pragma once

#include <QStringList>

namespace velmora {

// What a cleared room pays. supply, spark and clue are 0 or 1.
struct QuestLoot {
    int renown = 0;
    int supply = 0;
    int spark = 0;
    int clue = 0;
    // Log lines, first line first.
    QStringList lines;

    friend bool operator==(const QuestLoot&, const QuestLoot&) = default;
};

} // namespace velmora
