#pragma once

#include <QRandomGenerator>

namespace velmora {

// The one draw the activity pick needs from a plain (non-cryptographic)
// generator. An interface so tests can script the draws.
class AdventureRandom {
public:
    virtual ~AdventureRandom() = default;
    // Uniform in [0, bound); bound is at least 1.
    virtual int nextInt(int bound) = 0;
};

// A fresh pseudo-random generator per pick; nothing is seeded from outside or
// kept, so two picks for the same destination are independent.
class PlainAdventureRandom final : public AdventureRandom {
public:
    PlainAdventureRandom() : _generator(QRandomGenerator::global()->generate()) {}
    explicit PlainAdventureRandom(quint32 seed) : _generator(seed) {}

    int nextInt(int bound) override { return _generator.bounded(bound); }

private:
    QRandomGenerator _generator;
};

} // namespace velmora
