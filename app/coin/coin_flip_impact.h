#pragma once

namespace velmora {

// A strong hit during a planned flight.
struct CoinFlipImpact {
    // Index of the first frame after the collision.
    int frame = 0;
    // Impact speed along the contact normal.
    double speed = 0.0;

    friend bool operator==(const CoinFlipImpact&, const CoinFlipImpact&) = default;
};

} // namespace velmora
