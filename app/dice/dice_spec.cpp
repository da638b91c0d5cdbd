/*
 * Builds dice sets from a kind, a list or a count per kind, and answers questions about them and
 * about rolled faces. Each factory ends in the private constructor, and fromCounts picks among the
 * other three. A face belongs to the die at the same index in `_dice`, so the order of that list
 * matters to validation, equality and hashing. Labels, counts and totals are worked out from
 * `_dice` on each call.
 */
#include "app/dice/dice_spec.h"

#include "app/platform/errors.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>

namespace velmora {

namespace {

// Reads `faces` by the index of the die, so it must be at least as long as `dice`;
// outcomesEquivalent ensures this by validating first. Sorting makes the result the same whichever
// die of the kind showed which face.
QList<int> facesOfKind(const QList<DieKind>& dice, const QList<int>& faces, DieKind kind) {
    QList<int> picked;
    for (qsizetype i = 0; i < dice.size(); ++i) {
        if (dice.at(i) == kind) {
            picked.append(faces.at(i));
        }
    }
    std::sort(picked.begin(), picked.end());
    return picked;
}

bool allOfKind(const QList<DieKind>& dice, DieKind kind) {
    return std::all_of(dice.cbegin(), dice.cend(), [kind](DieKind die) { return die == kind; });
}

} // namespace

DiceSpec::DiceSpec(Form form, DieKind kind, QList<DieKind> dice)
    : _form(form), _kind(kind), _dice(std::move(dice)) {}

DiceSpec DiceSpec::single(DieKind kind) {
    return DiceSpec(Form::single, kind, QList<DieKind>{kind});
}

DiceSpec DiceSpec::multi(DieKind kind, int count) {
    // A negative count would make a set with a negative number of dice.
    if (count < 0) {
        throw ArgumentError("count", "Cannot be negative");
    }
    return DiceSpec(Form::multi, kind, QList<DieKind>(count, kind));
}

DiceSpec DiceSpec::mixed(QList<DieKind> dice) {
    // The size comes first because the next check reads dice.first(), which needs a list that is
    // not empty.
    if (dice.size() < 2) {
        throw ArgumentError("dice", "A mixed set requires at least two dice");
    }
    if (allOfKind(dice, dice.first())) {
        throw ArgumentError("dice", "Use DiceSpec.multi for matching dice");
    }
    return DiceSpec(Form::mixed, DieKind::d6, std::move(dice));
}

DiceSpec DiceSpec::fromCounts(const std::map<DieKind, int>& counts) {
    QList<DieKind> dice;
    for (DieKind kind : allDieKinds) {
        const auto found = counts.find(kind);
        const int count = found == counts.end() ? 0 : found->second;
        // Checked before the append, since a list cannot be made with a negative size.
        if (count < 0) {
            throw ArgumentError(kindName(kind).toStdString(), "Cannot be negative");
        }
        dice.append(QList<DieKind>(count, kind));
    }
    if (dice.isEmpty()) {
        throw ArgumentError("counts", "Select at least one die");
    }
    const DieKind first = dice.first();
    // Three d8 become multi(d8, 3), one d6 becomes single(d6), and one d20 with one d6 becomes
    // mixed([d6, d20]).
    if (allOfKind(dice, first)) {
        return dice.size() == 1 ? single(first) : multi(first, int(dice.size()));
    }
    return mixed(std::move(dice));
}

std::optional<DieKind> DiceSpec::kind() const {
    if (_form == Form::mixed) {
        return std::nullopt;
    }
    return _kind;
}

QString DiceSpec::label() const {
    QStringList parts;
    const std::map<DieKind, int> perKind = counts();
    for (const auto& [kind, count] : perKind) {
        // counts() also holds the kinds with no dice, which would otherwise show up as "0d8".
        if (count > 0) {
            parts.append(QString::number(count) + QLatin1Char('d') + QString::number(sides(kind)));
        }
    }
    return parts.join(QStringLiteral(" + "));
}

std::map<DieKind, int> DiceSpec::counts() const {
    std::map<DieKind, int> perKind;
    for (DieKind kind : allDieKinds) {
        perKind[kind] = int(_dice.count(kind));
    }
    return perKind;
}

int DiceSpec::maxTotal() const {
    int total = 0;
    for (DieKind die : _dice) {
        total += sides(die);
    }
    return total;
}

bool DiceSpec::isHomogeneous() const {
    // The empty test guards first() and makes a multi of no dice homogeneous.
    return _dice.isEmpty() || allOfKind(_dice, _dice.first());
}

bool DiceSpec::isValidOutcome(const DiceRollOutcome& outcome) const {
    const QList<int>& faces = outcome.faces();
    if (faces.size() != _dice.size()) {
        return false;
    }
    for (qsizetype i = 0; i < faces.size(); ++i) {
        if (faces.at(i) < 1 || faces.at(i) > sides(_dice.at(i))) {
            return false;
        }
    }
    return true;
}

bool DiceSpec::outcomesEquivalent(const DiceRollOutcome& a, const DiceRollOutcome& b) const {
    if (!isValidOutcome(a) || !isValidOutcome(b)) {
        return false;
    }
    for (DieKind kind : allDieKinds) {
        // For d6, d6, d20 the faces 2, 5, 17 and 5, 2, 17 match, as both leave 2, 5 for the d6.
        // For d6, d8 the faces 3, 5 and 5, 3 do not.
        if (facesOfKind(_dice, a.faces(), kind) != facesOfKind(_dice, b.faces(), kind)) {
            return false;
        }
    }
    return true;
}

QString DiceSpec::toString() const {
    switch (_form) {
    case Form::single:
        return QStringLiteral("DiceSpec.single(") + kindName(_kind) + QLatin1Char(')');
    case Form::multi:
        return QStringLiteral("DiceSpec.multi(") + kindName(_kind) + QStringLiteral(", ") +
               QString::number(_dice.size()) + QLatin1Char(')');
    case Form::mixed: {
        QStringList members;
        for (DieKind die : _dice) {
            // Qualified because the member toString() hides the free function here.
            members.append(velmora::toString(die));
        }
        return QStringLiteral("DiceSpec.mixed([") + members.join(QStringLiteral(", ")) +
               QStringLiteral("])");
    }
    }
    Q_UNREACHABLE();
    return {};
}

std::size_t qHash(const DiceSpec& spec, std::size_t seed) {
    const std::optional<DieKind> kind = spec.kind();
    std::size_t hash = qHashMulti(seed, int(spec.form()), kind ? int(*kind) : -1);
    for (DieKind die : spec.dice()) {
        // Folded in one at a time, so the order of the dice counts, as it does in equality.
        hash = qHashMulti(hash, int(die));
    }
    return hash;
}

} // namespace velmora
