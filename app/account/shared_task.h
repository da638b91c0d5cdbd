#pragma once

#include <QCoroTask>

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
