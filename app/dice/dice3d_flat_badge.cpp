/*
 * Derives the badge's text and colours from the dice set, taking the first die's colour and
 * replacing only its alpha.
 */
#include "app/dice/dice3d_flat_badge.h"

#include <cmath>

namespace velmora {

namespace {
std::uint32_t withAlpha(std::uint32_t argb, double alpha) {
    // An alpha of 0.28 gives 71, or 0x47, so 0xFF1565C0 becomes 0x471565C0.
    const auto a = std::uint32_t(std::lround(alpha * 255.0));
    return (a << 24) | (argb & 0xFFFFFFu);
}
} // namespace

Dice3dFlatBadge Dice3dFlatBadge::of(const DiceSpec& spec, const Dice3dLook& look) {
    Dice3dFlatBadge badge;
    const DieKind first = spec.dice().value(0, DieKind::d6);
    badge.text = spec.dieCount() == 1 ? QStringLiteral("D") + QString::number(sides(first))
                                      : spec.label().toUpper();
    const std::uint32_t colour = diceDieColor(look, first);
    badge.fill = withAlpha(colour, 0.28);
    badge.border = withAlpha(colour, 0.72);
    return badge;
}

} // namespace velmora
