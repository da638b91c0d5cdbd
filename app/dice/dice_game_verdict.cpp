/*
 * Turns a verdict into its qualified name; the value must be one of the three enumerators, since
 * the end of the switch is declared unreachable.
 */
#include "app/dice/dice_game_verdict.h"

namespace velmora {

QString toString(DiceGameVerdict verdict) {
    switch (verdict) {
    case DiceGameVerdict::win:
        return QStringLiteral("DiceGameVerdict.win");
    case DiceGameVerdict::loss:
        return QStringLiteral("DiceGameVerdict.loss");
    case DiceGameVerdict::unresolved:
        return QStringLiteral("DiceGameVerdict.unresolved");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace velmora
