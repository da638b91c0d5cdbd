#pragma once

#include "app/dice/dice_game_verdict.h"
#include "app/dice/dice_roll_outcome.h"

#include <QString>

#include <optional>

namespace velmora {

// One moment of a craps game: the point once the come-out roll set one, the
// verdict of the last roll and its headline texts. Immutable; `roll` returns
// the next state. There is no bank and no wager: each roll is judged alone.
class CrapsGameState {
public:
    // The state every game starts from: no point, unresolved.
    static CrapsGameState comeOut();

    CrapsGameState(std::optional<int> point, DiceGameVerdict verdict, QString title,
                   QString detail);

    // The next state after a roll; only the roll's total counts. Any total is
    // accepted (the screen feeds it two d6, 2 to 12).
    CrapsGameState roll(const DiceRollOutcome& outcome) const;

    const std::optional<int>& point() const { return _point; }
    DiceGameVerdict verdict() const { return _verdict; }
    // A win or a loss ends the game; the next one starts from comeOut().
    bool isResolved() const { return _verdict != DiceGameVerdict::unresolved; }
    const QString& title() const { return _title; }
    const QString& detail() const { return _detail; }

    friend bool operator==(const CrapsGameState&, const CrapsGameState&) = default;

private:
    CrapsGameState rollTotal(int total) const;

    std::optional<int> _point;
    DiceGameVerdict _verdict;
    QString _title;
    QString _detail;
};

} // namespace velmora
