#pragma once

#include <QString>

#include <array>

namespace velmora {

// The shape of one Ostrelle board: an N x N Latin square whose boxes are
// `boxRows` tall and `boxCols` wide (N = boxRows x boxCols), carved down to
// about `givens` starting cells.
struct OstrelleSpec {
    int size = 0;
    int boxRows = 0;
    int boxCols = 0;
    int givens = 0;
    QString label;

    int cellCount() const { return size * size; }

    friend bool operator==(const OstrelleSpec&, const OstrelleSpec&) = default;
};

// Quick 4x4, Twist 6x6, Full 9x9, in display order.
const std::array<OstrelleSpec, 3>& ostrelleSpecs();

} // namespace velmora
