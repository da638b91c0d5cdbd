#pragma once

#include <QCoroTask>
#include <QTimer>

#include <algorithm>
#include <chrono>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// One running piece of work that several callers await: each gets a copy of
// the same result or the same failure.
template <typename T> class SharedTask {
public:
    // `onDone` runs when the work ends, before any waiter resumes.
    static SharedTask start(QCoro::Task<T> task, std::function<void()> onDone = {}) {
        SharedTask shared;
        shared._state = std::make_shared<State>();
        (void)run(std::move(task), shared._state, std::move(onDone));
        return shared;
    }

    QCoro::Task<T> result() const {
        const std::shared_ptr<State> state = _state;
        if (!state->done) {
            Waiter waiter{state};
            co_await waiter;
        }
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        co_return T(*state->value);
    }

    // The result, or none when the work has not ended within `deadline`; the
    // work itself goes on.
    QCoro::Task<std::optional<T>> resultWithin(std::chrono::milliseconds deadline) const {
        const std::shared_ptr<State> state = _state;
        if (!state->done) {
            TimedWaiter waiter{state, deadline};
            if (!co_await waiter) {
                co_return std::nullopt;
            }
        }
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        co_return std::optional<T>(*state->value);
    }

    bool done() const { return _state->done; }
    bool operator==(const SharedTask& other) const { return _state == other._state; }

private:
    struct State {
        std::optional<T> value;
        std::exception_ptr error;
        bool done = false;
        std::vector<std::coroutine_handle<>> waiting;
    };
    struct Waiter {
        std::shared_ptr<State> state;
        bool await_ready() const { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) { state->waiting.push_back(handle); }
        void await_resume() {}
    };

    // Resumes at the end of the work or at the deadline, whichever is first;
    // the timer is deleted later because the deadline resumes from its signal.
    struct TimedWaiter {
        std::shared_ptr<State> state;
        std::chrono::milliseconds deadline;
        QTimer* timer = nullptr;
        bool timedOut = false;

        bool await_ready() const { return state->done; }
        void await_suspend(std::coroutine_handle<> handle) {
            state->waiting.push_back(handle);
            timer = new QTimer();
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, timer, [this, handle] {
                auto& waiting = state->waiting;
                waiting.erase(std::remove(waiting.begin(), waiting.end(), handle), waiting.end());
                timedOut = true;
                handle.resume();
            });
            timer->start(deadline);
        }
        bool await_resume() {
            if (timer) {
                timer->stop();
                timer->deleteLater();
            }
            return !timedOut;
        }
    };

    static QCoro::Task<void> run(QCoro::Task<T> task, std::shared_ptr<State> state,
                                 std::function<void()> onDone) {
        try {
            state->value.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (onDone) {
            onDone();
        }
        const std::vector<std::coroutine_handle<>> waiting = std::move(state->waiting);
        for (const std::coroutine_handle<> handle : waiting) {
            handle.resume();
        }
    }

    std::shared_ptr<State> _state;
};

} // namespace velmora
