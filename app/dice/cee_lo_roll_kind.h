#pragma once

#include <QString>

namespace velmora {

// Cee-lo hands, best first: 4-5-6, three of a kind, a pair and an odd die,
// 1-2-3, and no score.
enum class CeeLoRollKind { instantWin, triple, point, instantLoss, reroll };

// "CeeLoRollKind.reroll" and so on.
QString toString(CeeLoRollKind kind);

} // namespace velmora
