#pragma once

#include "app/minigames/ladder/ladder_race_tile.h"
#include "app/tactile/seeded_random.h"

#include <QString>

#include <array>

namespace velmora {

// One row of the rules sheet.
struct RaceRuleRow {
    RaceTileEffect effect = RaceTileEffect::none;
    QString name;
    QString description;
};

// One hint of the guide strip: a Material icon name and its text.
struct RaceGuideBit {
    QString icon;
    QString text;
};

// The eight prizes a winner can claim, in order.
const std::array<QString, 8>& racePrizes();
// A prize at a uniform index 0 to 7.
QString drawRacePrize(SeededRandom& random);

// Boost, Slide, Shield, Double, Snare, Swap, Momentum, Mystery.
const std::array<RaceRuleRow, 8>& raceRuleRows();
const std::array<RaceGuideBit, 4>& raceGuideBits();

// "Climb the Chaos".
QString raceRulesTitle();
QString raceRulesIntroduction();

} // namespace velmora
