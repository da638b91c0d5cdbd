/*
 * Reduces 64-bit values from the system generator to a range without bias, redrawing those that
 * would favour small results.
 */
#include "app/tactile/secure_random_source.h"

#include "app/platform/errors.h"

#include <QRandomGenerator>

namespace velmora {

std::uint64_t SystemSecureRandom::nextInt(std::uint64_t bound) {
    if (bound == 0) {
        throw ArgumentError("bound", "Must be positive");
    }
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // For bound 6 the limit is 2^64 - 4, a multiple of 6, so only the top four values are redrawn.
    std::uint64_t value = QRandomGenerator::system()->generate64();
    while (value >= limit) {
        value = QRandomGenerator::system()->generate64();
    }
    return value % bound;
}

std::shared_ptr<SecureRandomSource> SystemSecureRandom::shared() {
    static const std::shared_ptr<SecureRandomSource> instance =
        std::make_shared<SystemSecureRandom>();
    return instance;
}

} // namespace velmora
