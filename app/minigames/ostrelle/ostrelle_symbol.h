#pragma once

#include <QString>

namespace velmora {

// One item of an emoji pack: what a grid value shows and the choice it names.
struct OstrelleSymbol {
    QString emoji;
    QString label;

    friend bool operator==(const OstrelleSymbol&, const OstrelleSymbol&) = default;
};

} // namespace velmora
