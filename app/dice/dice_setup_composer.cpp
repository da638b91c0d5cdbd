/*
 * Holds the dice counts, finish and room being chosen and applies the limits as they change.
 * Presets replace all counts at once, while changeCount moves one kind by one and reports whether
 * it did. The spec, the labels and the canAdd and canRemove answers are worked out from the counts
 * on each call, so there is nothing to refresh after a change.
 */
#include "app/dice/dice_setup_composer.h"

namespace velmora {

namespace {

std::map<DieKind, int> zeroCounts() {
    std::map<DieKind, int> counts;
    for (const DieKind kind : allDieKinds) {
        counts[kind] = 0;
    }
    return counts;
}

} // namespace

DiceSetupComposer::DiceSetupComposer(const std::optional<DiceSpec>& initialSpec,
                                     std::optional<DiceFinish> initialFinish,
                                     const QString& initialEnvironmentId)
    : _counts(zeroCounts()), _finish(initialFinish.value_or(defaultDiceFinish)),
      _environmentId(DiceEnvironment::table().id) {
    if (initialSpec && initialSpec->dieCount() >= kMinDice) {
        _counts = initialSpec->counts();
    } else {
        _counts[DieKind::d6] = 1;
    }
    // Runs once the table's id is already in place, so an unknown id leaves that default.
    chooseEnvironment(initialEnvironmentId);
}

const QList<DiceSetupPreset>& DiceSetupComposer::presets() {
    static const QList<DiceSetupPreset> all{
        {QStringLiteral("1d6"), {{DieKind::d6, 1}}},
        {QStringLiteral("2d6"), {{DieKind::d6, 2}}},
        {QStringLiteral("3d6"), {{DieKind::d6, 3}}},
        {QStringLiteral("5d6"), {{DieKind::d6, 5}}},
        {QStringLiteral("1d20"), {{DieKind::d20, 1}}},
        {QStringLiteral("Street mix"), {{DieKind::d6, 1}, {DieKind::d8, 1}, {DieKind::d20, 1}}},
    };
    return all;
}

QString DiceSetupComposer::tooManyDiceMessage() {
    return QStringLiteral("Custom sets can contain up to 6 dice.");
}

int DiceSetupComposer::count(DieKind kind) const {
    const auto it = _counts.find(kind);
    // A kind missing from the map reads as 0, so it does not matter whether the counts came from
    // zeroCounts or from a DiceSpec.
    return it == _counts.end() ? 0 : it->second;
}

int DiceSetupComposer::totalDice() const {
    int total = 0;
    for (const auto& [kind, n] : _counts) {
        total += n;
    }
    return total;
}

DiceSpec DiceSetupComposer::spec() const { return DiceSpec::fromCounts(_counts); }

const DiceEnvironment& DiceSetupComposer::environment() const {
    const DiceEnvironment* room = findDiceRoom(_environmentId);
    return room ? *room : DiceEnvironment::table();
}

DiceSetupSelection DiceSetupComposer::selection() const {
    return {spec(), _finish, environment().id};
}

void DiceSetupComposer::selectPreset(int index) {
    if (index < 0 || index >= presets().size()) {
        return;
    }
    // Clearing first drops the kinds the preset does not list: going from 5d6 to 1d20 must leave
    // no d6 behind.
    _counts = zeroCounts();
    for (const auto& [kind, n] : presets()[index].counts) {
        _counts[kind] = n;
    }
}

// The limit per kind is tested before the total, and only the total gives refusedTooMany. With
// five d6 and one d20, adding a d6 is unchanged, while adding a d8 is refusedTooMany.
DiceSetupComposer::Change DiceSetupComposer::changeCount(DieKind kind, int step) {
    if (step != 1 && step != -1) {
        return Change::unchanged;
    }
    const int next = count(kind) + step;
    if (next < 0 || next > kMaxOfOneKind) {
        return Change::unchanged;
    }
    if (step > 0 && totalDice() >= kMaxDice) {
        return Change::refusedTooMany;
    }
    // Taking away the last die is ignored without a message, which keeps the set from becoming
    // empty.
    if (step < 0 && totalDice() <= kMinDice) {
        return Change::unchanged;
    }
    _counts[kind] = next;
    return Change::changed;
}

void DiceSetupComposer::chooseEnvironment(const QString& id) {
    if (findDiceRoom(id)) {
        _environmentId = id;
    }
}

// Mirrors the tests changeCount makes for a step of +1, as canRemove does for -1; change the
// limits in both places.
bool DiceSetupComposer::canAdd(DieKind kind) const {
    return totalDice() < kMaxDice && count(kind) < kMaxOfOneKind;
}

bool DiceSetupComposer::canRemove(DieKind kind) const {
    return totalDice() > kMinDice && count(kind) >= 1;
}

bool DiceSetupComposer::isPresetSelected(int index) const {
    if (index < 0 || index >= presets().size()) {
        return false;
    }
    const auto& wanted = presets()[index].counts;
    // Goes through all kinds, not just the preset's, so an extra die breaks the match: one d6 plus
    // one d8 is not 1d6.
    for (const DieKind kind : allDieKinds) {
        const auto it = wanted.find(kind);
        if (count(kind) != (it == wanted.end() ? 0 : it->second)) {
            return false;
        }
    }
    return true;
}

QString DiceSetupComposer::throwLabel(bool pickMode) const {
    return (pickMode ? QStringLiteral("USE ") : QStringLiteral("THROW ")) + spec().label();
}

QString DiceSetupComposer::countLabel() const {
    return QStringLiteral("%1 / %2 DICE").arg(totalDice()).arg(kMaxDice);
}

QString DiceSetupComposer::kindCaption(DieKind kind) {
    if (kind == DieKind::d6) {
        return QStringLiteral("Classic pips");
    }
    return QStringLiteral("%1-sided numbered die").arg(sides(kind));
}

} // namespace velmora
