#pragma once

#include "app/minigames/ostrelle/ostrelle_symbol.h"
#include "app/tactile/seeded_random.h"

#include <QList>
#include <QString>

#include <array>

namespace velmora {

// Nine choices and their emoji, paired by position.
struct OstrellePack {
    static constexpr int kItemCount = 9;

    QString id;
    QString name;
    std::array<QString, kItemCount> labels;
    std::array<QString, kItemCount> emojis;

    OstrelleSymbol symbolAt(int position) const;

    // `count` different items (0 to 9) in a random order: the pack's positions
    // are shuffled once and the first `count` of them are taken.
    QList<OstrelleSymbol> symbolsFor(int count, SeededRandom& random) const;
};

// Snack Quest, Tiny Adventure, Mood Mix, in display order.
const std::array<OstrellePack, 3>& ostrellePacks();

} // namespace velmora
