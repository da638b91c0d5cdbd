/*
 * Suspends coroutines on single-shot timers that closing the scope can cut short. Each pause
 * registers a Waiter in the shared State, and both the timer and close() lead to wake(), which
 * resumes the coroutine once.
 */
#include "app/platform/pause_scope.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace velmora {

struct PauseScope::Waiter {
    std::coroutine_handle<> handle;
    // Weak because State owns its waiters; a strong pointer back would form a cycle.
    std::weak_ptr<State> state;
    // Deleted later: the timer may be the one whose signal is resuming us.
    QPointer<QTimer> timer;
    bool resumed = false;
};

struct PauseScope::State {
    bool closed = false;
    std::vector<std::shared_ptr<Waiter>> waiting;
};

PauseScope::Awaiter::Awaiter(std::shared_ptr<State> state, std::chrono::milliseconds length)
    : _state(std::move(state)), _length(length) {}

// A closed scope or a length of zero or less skips the suspension, so no timer is made.
bool PauseScope::Awaiter::await_ready() const noexcept { return _state->closed || _length.count() <= 0; }

void PauseScope::Awaiter::await_suspend(std::coroutine_handle<> handle) {
    auto waiter = std::make_shared<Waiter>();
    waiter->handle = handle;
    waiter->state = _state;
    waiter->timer = new QTimer();
    waiter->timer->setSingleShot(true);
    QObject::connect(waiter->timer, &QTimer::timeout, waiter->timer,
                     [weak = std::weak_ptr<Waiter>(waiter)]() {
                         if (const std::shared_ptr<Waiter> waiter = weak.lock()) {
                             wake(waiter);
                         }
                     });
    waiter->timer->start(_length);
    _state->waiting.push_back(std::move(waiter));
}

PauseScope::PauseScope() : _state(std::make_shared<State>()) {}

PauseScope::~PauseScope() { close(); }

PauseScope::Awaiter PauseScope::pause(std::chrono::milliseconds length) const {
    return Awaiter(_state, length);
}

void PauseScope::close() {
    if (_state->closed) {
        return;
    }
    // Set before the wake-ups are queued, so a resumed chain that pauses again does not suspend.
    _state->closed = true;
    QCoreApplication* const app = QCoreApplication::instance();
    if (app == nullptr) {
        return;
    }
    // Not resumed here: the caller is closing its page and may be halfway
    // through its own destructor.
    for (const std::shared_ptr<Waiter>& waiter : _state->waiting) {
        // The queued call owns the waiter, so it outlives the scope.
        QMetaObject::invokeMethod(app, [waiter]() { wake(waiter); }, Qt::QueuedConnection);
    }
}

int PauseScope::waiting() const { return static_cast<int>(_state->waiting.size()); }

void PauseScope::wake(const std::shared_ptr<Waiter>& waiter) {
    // A timeout and a queued wake-up can both arrive; resuming the handle twice would be undefined
    // behaviour.
    if (waiter->resumed) {
        return;
    }
    waiter->resumed = true;
    if (waiter->timer) {
        waiter->timer->stop();
        waiter->timer->deleteLater();
    }
    if (const std::shared_ptr<State> state = waiter->state.lock()) {
        auto& list = state->waiting;
        list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
    }
    // Comes last, after the bookkeeping, because the resumed code may destroy the scope.
    waiter->handle.resume();
}

} // namespace velmora
