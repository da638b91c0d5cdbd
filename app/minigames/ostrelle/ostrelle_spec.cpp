/*
 * Holds the three board shapes in a table built on first use; in each, size equals boxRows times
 * boxCols.
 */
#include "app/minigames/ostrelle/ostrelle_spec.h"

namespace velmora {

const std::array<OstrelleSpec, 3>& ostrelleSpecs() {
    static const std::array<OstrelleSpec, 3> specs{{
        {4, 2, 2, 8, QStringLiteral("Quick 4x4")},
        {6, 2, 3, 16, QStringLiteral("Twist 6x6")},
        {9, 3, 3, 34, QStringLiteral("Full 9x9")},
    }};
    return specs;
}

} // namespace velmora
