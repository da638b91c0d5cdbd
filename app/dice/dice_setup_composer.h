#pragma once

#include "app/dice/dice_environment.h"
#include "app/dice/dice_finish.h"
#include "app/dice/dice_spec.h"
#include "app/dice/die_kind.h"

#include <QList>
#include <QString>

#include <map>
#include <optional>

namespace velmora {

// One quick set of the set-up page: its chip label and counts.
struct DiceSetupPreset {
    QString label;
    std::map<DieKind, int> counts;
};

// The chosen set, finish and room the set-up page hands back in pick mode.
struct DiceSetupSelection {
    DiceSpec spec;
    DiceFinish finish;
    QString environmentId;
};

// The set-up page's decisions: a count per kind within the limits (at most
// six dice, five of a kind, never fewer than one), the finish, the room and
// the texts that follow from them. Nothing is stored.
class DiceSetupComposer {
public:
    static constexpr int kMaxDice = 6;
    static constexpr int kMaxOfOneKind = 5;
    static constexpr int kMinDice = 1;
    // Wide layout from this body width on.
    static constexpr double kWideWidth = 840.0;

    enum class Change { changed, unchanged, refusedTooMany };

    // Starts from the set's counts, or one d6; classic white; the Lucky Table.
    explicit DiceSetupComposer(const std::optional<DiceSpec>& initialSpec = std::nullopt,
                               std::optional<DiceFinish> initialFinish = std::nullopt,
                               const QString& initialEnvironmentId = {});

    static const QList<DiceSetupPreset>& presets();
    // "Custom sets can contain up to 6 dice."
    static QString tooManyDiceMessage();

    int count(DieKind kind) const;
    int totalDice() const;
    // Always valid: the limits keep at least one die.
    DiceSpec spec() const;
    DiceFinish finish() const { return _finish; }
    const DiceEnvironment& environment() const;
    DiceSetupSelection selection() const;

    void selectPreset(int index);
    Change changeCount(DieKind kind, int step);
    void chooseFinish(DiceFinish finish) { _finish = finish; }
    // An unknown room id changes nothing.
    void chooseEnvironment(const QString& id);

    bool canAdd(DieKind kind) const;
    bool canRemove(DieKind kind) const;
    bool isPresetSelected(int index) const;

    // "THROW 2d6 + 1d20", or "USE …" in pick mode.
    QString throwLabel(bool pickMode) const;
    // "3 / 6 DICE".
    QString countLabel() const;
    // "Classic pips" for the d6, "8-sided numbered die" for the others.
    static QString kindCaption(DieKind kind);

private:
    std::map<DieKind, int> _counts;
    DiceFinish _finish;
    QString _environmentId;
};

} // namespace velmora
