#pragma once

#include <QString>

#include <utility>

namespace velmora {

// An outcome decided before anything moves. The seed drives every random
// choice of its presentation, so one ticket always throws the same way.
// Immutable; cheap to copy to the planning worker.
template <typename T> class OutcomeTicket {
public:
    static constexpr int maxSeed = 2147483646;

    OutcomeTicket(QString id, T value, int seed)
        : _id(std::move(id)), _value(std::move(value)), _seed(seed) {}

    // "<microseconds since the epoch>-<sequence>-<seed>".
    const QString& id() const { return _id; }
    const T& value() const { return _value; }
    // 0 to maxSeed.
    int seed() const { return _seed; }

    friend bool operator==(const OutcomeTicket&, const OutcomeTicket&) = default;

private:
    QString _id;
    T _value;
    int _seed;
};

} // namespace velmora
