#pragma once

#include "app/tactile/outcome_ticket.h"
#include "app/tactile/tactile_phase.h"
#include "app/tactile/tactile_run_notifier.h"

#include <optional>

namespace velmora {

// The run gate of one 3D stage: numbers every throw, lets only the current
// throw advance, and hands out its value once. Calls with an old run id are
// not errors; they are refused (false or none), which is how late callbacks
// of a superseded throw drop out.
template <typename T> class TactileRunController : public TactileRunNotifier {
public:
    explicit TactileRunController(QObject* parent = nullptr) : TactileRunNotifier(parent) {}

    int runId() const { return _runId; }
    const std::optional<OutcomeTicket<T>>& ticket() const { return _ticket; }
    bool revealed() const { return _revealed; }

    // Opens a new run for the ticket, superseding any earlier one.
    int begin(OutcomeTicket<T> ticket) {
        ++_runId;
        _ticket.emplace(std::move(ticket));
        _revealed = false;
        Q_EMIT changed();
        return _runId;
    }

    bool launch(int runId) { return report(runId, TactilePhase::launched); }
    bool settle(int runId) { return report(runId, TactilePhase::settling); }
    bool settled(int runId) { return report(runId, TactilePhase::settled); }

    bool report(int runId, TactilePhase) {
        if (!isCurrent(runId)) {
            return false;
        }
        Q_EMIT changed();
        return true;
    }

    // The ticket's value, the first time it is asked for in the current run.
    std::optional<T> reveal(int runId) {
        if (!isCurrent(runId) || _revealed) {
            return std::nullopt;
        }
        _revealed = true;
        Q_EMIT changed();
        return _ticket->value();
    }

    // Ends the current run without a value.
    void cancel() {
        ++_runId;
        _ticket.reset();
        _revealed = false;
        Q_EMIT changed();
    }

    bool isCurrent(int runId) const { return runId == _runId && _ticket.has_value(); }

private:
    int _runId = 0;
    std::optional<OutcomeTicket<T>> _ticket;
    bool _revealed = false;
};

} // namespace velmora
