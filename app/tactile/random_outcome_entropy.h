#pragma once

#include "app/tactile/outcome_entropy.h"
#include "app/tactile/secure_random_source.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace velmora {

// Draws tickets from the secure source: the value first, then the sequence
// number moves on, then the seed. Each owner (the coin screen, each dice
// controller) holds its own, so sequences are per owner.
class RandomOutcomeEntropy final : public OutcomeEntropy {
public:
    // Microseconds since the epoch, read when a ticket is drawn.
    using Clock = std::function<std::int64_t()>;

    RandomOutcomeEntropy();
    RandomOutcomeEntropy(std::shared_ptr<SecureRandomSource> valueSource,
                         std::shared_ptr<SecureRandomSource> seedSource,
                         Clock clock = systemClock());

    OutcomeTicket<QList<int>> diceSet(const QList<int>& sides) override;

    // Tickets drawn so far.
    int sequence() const { return _sequence; }

    static Clock systemClock();

protected:
    OutcomeTicket<qsizetype> chooseIndex(qsizetype count) override;

private:
    template <typename T> OutcomeTicket<T> issue(T value);

    std::shared_ptr<SecureRandomSource> _valueSource;
    std::shared_ptr<SecureRandomSource> _seedSource;
    Clock _clock;
    int _sequence = 0;
};

} // namespace velmora
