#pragma once

#include <QString>

namespace velmora {

// Whether a game roll ended the game, and how.
enum class DiceGameVerdict { win, loss, unresolved };

// "DiceGameVerdict.win" and so on.
QString toString(DiceGameVerdict verdict);

} // namespace velmora
