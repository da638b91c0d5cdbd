#pragma once

#include <QString>

#include <array>

namespace velmora {

// One symbol of the memory game; every deal holds each token twice.
struct MatchToken {
    QString id;
    QString emoji;
    QString label;

    friend bool operator==(const MatchToken&, const MatchToken&) = default;
};

// Tea, Book, Arcade, Museum, Market, Park, in this order.
const std::array<MatchToken, 6>& matchTokens();

} // namespace velmora
