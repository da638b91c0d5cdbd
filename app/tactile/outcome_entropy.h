#pragma once

#include "app/platform/errors.h"
#include "app/tactile/outcome_ticket.h"

#include <QList>

namespace velmora {

// Draws outcomes into tickets. Implementations decide how the index and the
// faces are drawn; `choose` maps the index onto the options.
class OutcomeEntropy {
public:
    virtual ~OutcomeEntropy() = default;

    // One of the options, uniformly. An empty list is an ArgumentError
    // ("options", "Cannot be empty") and draws nothing.
    template <typename T> OutcomeTicket<T> choose(const QList<T>& options) {
        if (options.isEmpty()) {
            throw ArgumentError("options", "Cannot be empty");
        }
        OutcomeTicket<qsizetype> index = chooseIndex(options.size());
        return OutcomeTicket<T>(index.id(), options.at(index.value()), index.seed());
    }

    // One face from 1 to sides[i] per die, in the list's order. An empty list
    // or a side count below 2 is an ArgumentError and draws nothing.
    virtual OutcomeTicket<QList<int>> diceSet(const QList<int>& sides) = 0;

protected:
    // An index in [0, count); count is at least 1.
    virtual OutcomeTicket<qsizetype> chooseIndex(qsizetype count) = 0;
};

} // namespace velmora
