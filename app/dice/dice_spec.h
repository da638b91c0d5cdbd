#pragma once

#include "app/dice/dice_roll_outcome.h"
#include "app/dice/die_kind.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>

namespace velmora {

// An immutable dice set: one die of a kind, several dice of one kind, or a
// mixed list. Equality is by form and fields, so a single d6 is not a multi
// of one d6 and mixed sets compare their lists in order. Sets serve as map
// keys elsewhere; qHash and std::hash agree with equality.
class DiceSpec {
public:
    enum class Form { single, multi, mixed };

    static DiceSpec single(DieKind kind);
    // A negative count is an ArgumentError ("count", "Cannot be negative").
    static DiceSpec multi(DieKind kind, int count);
    // At least two dice, not all of one kind; otherwise an ArgumentError named
    // "dice" ("A mixed set requires at least two dice" or "Use DiceSpec.multi
    // for matching dice").
    static DiceSpec mixed(QList<DieKind> dice);

    // Builds the set from a count per kind (a missing kind counts 0), grouped
    // by kind in the order d6, d8, d12, d20 whatever the map's order. One die
    // gives a single, several of one kind a multi, otherwise a mixed set.
    // A negative count is an ArgumentError named after its kind ("Cannot be
    // negative"); no dice at all is one named "counts" ("Select at least one die").
    static DiceSpec fromCounts(const std::map<DieKind, int>& counts);

    static DiceSpec d6() { return single(DieKind::d6); }
    static DiceSpec d8() { return single(DieKind::d8); }
    static DiceSpec d12() { return single(DieKind::d12); }
    static DiceSpec d20() { return single(DieKind::d20); }
    // The craps set.
    static DiceSpec twoD6() { return multi(DieKind::d6, 2); }

    Form form() const { return _form; }
    // The kind of a single or multi; none for a mixed set.
    std::optional<DieKind> kind() const;
    // The kinds of the set's dice, in order.
    const QList<DieKind>& dice() const { return _dice; }
    int dieCount() const { return int(_dice.size()); }

    // "1d6 + 1d20": per kind in the order d6, d8, d12, d20 that occurs, its
    // count, "d" and its sides.
    QString label() const;
    // All four kinds (d6, d8, d12, d20), 0 for a kind that does not occur.
    std::map<DieKind, int> counts() const;
    // Sum of the dice's sides.
    int maxTotal() const;
    // Every die is of the first die's kind.
    bool isHomogeneous() const;

    // Exactly one face per die, each from 1 to that die's sides.
    bool isValidOutcome(const DiceRollOutcome& outcome) const;
    // Both outcomes valid, and for every kind the faces on the dice of that
    // kind are the same multiset: dice of one kind may swap faces.
    bool outcomesEquivalent(const DiceRollOutcome& a, const DiceRollOutcome& b) const;

    // "DiceSpec.single(d6)", "DiceSpec.multi(d6, 2)",
    // "DiceSpec.mixed([DieKind.d6, DieKind.d20])".
    QString toString() const;

    friend bool operator==(const DiceSpec&, const DiceSpec&) = default;

private:
    DiceSpec(Form form, DieKind kind, QList<DieKind> dice);

    Form _form;
    // The declared kind of a single or multi (kept apart from `_dice` so that
    // a multi of no dice still knows its kind); d6 for a mixed set.
    DieKind _kind;
    QList<DieKind> _dice;
};

std::size_t qHash(const DiceSpec& spec, std::size_t seed = 0);

} // namespace velmora

template <> struct std::hash<velmora::DiceSpec> {
    std::size_t operator()(const velmora::DiceSpec& spec) const { return qHash(spec); }
};
