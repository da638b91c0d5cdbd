#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

namespace velmora {

// The faces one roll showed, one per die in the order of the set's dice.
// Equality ignores the order of the faces (it compares sorted faces), so two
// outcomes that show the same faces on other dice are equal.
class DiceRollOutcome {
public:
    DiceRollOutcome() = default;
    explicit DiceRollOutcome(QList<int> faces);

    const QList<int>& faces() const { return _faces; }
    int total() const;
    // A new list of the faces in ascending order.
    QList<int> sortedFaces() const;

    // "DiceRollOutcome([6, 1], total 7)".
    QString toString() const;

    friend bool operator==(const DiceRollOutcome& a, const DiceRollOutcome& b);

private:
    QList<int> _faces;
};

// Agrees with operator==: computed from the sorted faces.
std::size_t qHash(const DiceRollOutcome& outcome, std::size_t seed = 0);

} // namespace velmora

template <> struct std::hash<velmora::DiceRollOutcome> {
    std::size_t operator()(const velmora::DiceRollOutcome& outcome) const { return qHash(outcome); }
};
