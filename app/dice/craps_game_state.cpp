/*
 * Advances a craps game by building a new state for each total and leaving the old one untouched.
 * Without a point, a total is judged by the come-out rules, and one that neither wins nor loses
 * becomes the point for the rolls after it. roll reduces an outcome to its total, and rollTotal
 * holds the rules. They look at the point and not at the verdict, so after a decided roll the
 * caller has to start again from comeOut.
 */
#include "app/dice/craps_game_state.h"

namespace velmora {

namespace {

// "{T} — title" headlines.
QString headline(const QString& total, const QString& rest) {
    return total + QStringLiteral(" \u2014 ") + rest;
}

} // namespace

CrapsGameState CrapsGameState::comeOut() {
    return CrapsGameState(std::nullopt, DiceGameVerdict::unresolved,
                          QStringLiteral("Come-out roll"),
                          QStringLiteral("7 or 11 wins. 2, 3, or 12 craps out."));
}

CrapsGameState::CrapsGameState(std::optional<int> point, DiceGameVerdict verdict, QString title,
                               QString detail)
    : _point(point), _verdict(verdict), _title(std::move(title)), _detail(std::move(detail)) {}

CrapsGameState CrapsGameState::roll(const DiceRollOutcome& outcome) const {
    return rollTotal(outcome.total());
}

CrapsGameState CrapsGameState::rollTotal(int total) const {
    const QString t = QString::number(total);
    if (!_point) {
        if (total == 2 || total == 3 || total == 12) {
            return CrapsGameState(std::nullopt, DiceGameVerdict::loss,
                                  headline(t, QStringLiteral("craps")),
                                  QStringLiteral("The come-out game is over."));
        }
        if (total == 7 || total == 11) {
            return CrapsGameState(std::nullopt, DiceGameVerdict::win,
                                  headline(t, QStringLiteral("natural!")),
                                  QStringLiteral("You win the come-out roll."));
        }
        // With two dice this leaves 4, 5, 6, 8, 9 and 10. Storing the total as the point is what
        // switches the next roll to the rules below.
        return CrapsGameState(total, DiceGameVerdict::unresolved, QStringLiteral("Point is ") + t,
                              QStringLiteral("Roll ") + t +
                                  QStringLiteral(" again before a 7 to win."));
    }
    const int point = *_point;
    const QString p = QString::number(point);
    // The point is tested before seven.
    if (total == point) {
        // A decided state keeps its point, so another roll on it would be judged against that
        // point and not as a new come-out.
        return CrapsGameState(point, DiceGameVerdict::win,
                              headline(t, QStringLiteral("point made!")),
                              QStringLiteral("You hit the point before seven. You win."));
    }
    if (total == 7) {
        return CrapsGameState(point, DiceGameVerdict::loss,
                              headline(QStringLiteral("7"), QStringLiteral("seven out")),
                              QStringLiteral("Seven arrived before the ") + p +
                                  QStringLiteral(" point."));
    }
    // Once a point stands, 2, 3, 11 and 12 have no special meaning: with 8 as the point, an 11
    // ends up here and the point stays 8.
    return CrapsGameState(point, DiceGameVerdict::unresolved,
                          headline(t, QStringLiteral("keep rolling")),
                          QStringLiteral("The point is still ") + p + QLatin1Char('.'));
}

} // namespace velmora
