/*
 * Decides an outcome and wraps it in a ticket. Index and dice draws read only the value source,
 * then both go through issue, which reads the seed source and the clock, so numbering and ids
 * follow one scheme.
 */
#include "app/tactile/random_outcome_entropy.h"

#include <chrono>

namespace velmora {

RandomOutcomeEntropy::RandomOutcomeEntropy()
    : RandomOutcomeEntropy(SystemSecureRandom::shared(), SystemSecureRandom::shared()) {}

RandomOutcomeEntropy::RandomOutcomeEntropy(std::shared_ptr<SecureRandomSource> valueSource,
                                           std::shared_ptr<SecureRandomSource> seedSource,
                                           Clock clock)
    : _valueSource(std::move(valueSource)), _seedSource(std::move(seedSource)),
      _clock(std::move(clock)) {}

RandomOutcomeEntropy::Clock RandomOutcomeEntropy::systemClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

template <typename T> OutcomeTicket<T> RandomOutcomeEntropy::issue(T value) {
    ++_sequence;
    // The bound is exclusive, so the + 1 makes maxSeed itself reachable, and the result still fits
    // an int.
    const int seed = int(_seedSource->nextInt(std::uint64_t(OutcomeTicket<T>::maxSeed) + 1));
    const QString id = QString::number(_clock()) + QLatin1Char('-') + QString::number(_sequence) +
                       QLatin1Char('-') + QString::number(seed);
    return OutcomeTicket<T>(id, std::move(value), seed);
}

OutcomeTicket<qsizetype> RandomOutcomeEntropy::chooseIndex(qsizetype count) {
    const auto index = qsizetype(_valueSource->nextInt(std::uint64_t(count)));
    return issue(index);
}

OutcomeTicket<QList<int>> RandomOutcomeEntropy::diceSet(const QList<int>& sides) {
    if (sides.isEmpty()) {
        throw ArgumentError("sides", "Cannot be empty");
    }
    // The whole list is checked before the first draw, so a bad last die uses up no random values
    // and no sequence number.
    for (int side : sides) {
        if (side < 2) {
            throw ArgumentError("sides", "Every die must have >= 2");
        }
    }
    QList<int> faces;
    faces.reserve(sides.size());
    for (int side : sides) {
        // nextInt(6) gives 0 to 5, so the + 1 yields faces 1 to 6.
        faces.append(int(_valueSource->nextInt(std::uint64_t(side))) + 1);
    }
    return issue(std::move(faces));
}

} // namespace velmora
