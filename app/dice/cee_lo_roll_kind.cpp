/*
 * Turns a hand kind into its qualified name, one fixed literal per enumerator; a kind added to the
 * enum needs its own case, because leaving the switch runs into Q_UNREACHABLE.
 */
#include "app/dice/cee_lo_roll_kind.h"

namespace velmora {

QString toString(CeeLoRollKind kind) {
    switch (kind) {
    case CeeLoRollKind::instantWin:
        return QStringLiteral("CeeLoRollKind.instantWin");
    case CeeLoRollKind::triple:
        return QStringLiteral("CeeLoRollKind.triple");
    case CeeLoRollKind::point:
        return QStringLiteral("CeeLoRollKind.point");
    case CeeLoRollKind::instantLoss:
        return QStringLiteral("CeeLoRollKind.instantLoss");
    case CeeLoRollKind::reroll:
        return QStringLiteral("CeeLoRollKind.reroll");
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace velmora
