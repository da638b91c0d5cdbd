#pragma once

#include "app/dice/die_kind.h"

#include <QMap>
#include <QString>

#include <cstdint>

namespace velmora {

// The stage parameters that decide how the table looks and is framed.
struct Dice3dLook {
    std::uint32_t tableColor = 0xFF123A2B;
    std::uint32_t skyFogColor = 0xFF03110C;
    std::uint32_t lightColorA = 0xFFEBCB74;
    std::uint32_t lightColorB = 0xFF9B5DE5;
    QString styleKey = QStringLiteral("table:classic:classicWhite");
    QMap<DieKind, std::uint32_t> dieColors;
    bool centerFraming = false;
    double distanceScale = 0.86;
    double targetHeight = 1.0;
    double elevationDegrees = 27.0;
    bool antialias = true;
    bool reducedMotion = false;

    friend bool operator==(const Dice3dLook&, const Dice3dLook&) = default;
};

// The die colour of a kind: its entry, else the d6's, else 0xFF1565C0.
std::uint32_t diceDieColor(const Dice3dLook& look, DieKind kind);
// 0x111111 on light dice (relative luminance above 0.48), else 0xFFFFFF.
std::uint32_t diceLabelColor(std::uint32_t argb);

} // namespace velmora
