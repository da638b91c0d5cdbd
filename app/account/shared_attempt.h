#pragma once

#include "app/account/shared_task.h"

#include <optional>
#include <utility>

namespace velmora {

// The one attempt of something in flight (an ensure, a refresh, a start):
// later callers join it, and the slot empties itself when the attempt ends
// unless it was forgotten and refilled meanwhile.
template <typename T> class SharedAttempt {
public:
    SharedAttempt() = default;
    SharedAttempt(const SharedAttempt&) = delete;
    SharedAttempt& operator=(const SharedAttempt&) = delete;

    // The attempt in flight, or a new one from `start()`. The slot must
    // outlive the attempt.
    template <typename Start> SharedTask<T> joinOrStart(Start start) {
        if (_inFlight) {
            return *_inFlight;
        }
        const quint64 serial = ++_serial;
        SharedTask<T> attempt = SharedTask<T>::start(start(), [this, serial] {
            if (_serial == serial) {
                _inFlight.reset();
            }
        });
        if (!attempt.done()) {
            _inFlight = attempt;
        }
        return attempt;
    }

    // The next caller starts afresh; the running attempt still ends for its callers.
    void forget() {
        _inFlight.reset();
        ++_serial;
    }

private:
    std::optional<SharedTask<T>> _inFlight;
    quint64 _serial = 0;
};

} // namespace velmora
