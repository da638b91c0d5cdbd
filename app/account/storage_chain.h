#pragma once

#include <QCoreApplication>
#include <QCoroTask>
#include <QMetaObject>

#include <coroutine>
#include <deque>
#include <memory>
#include <utility>

namespace velmora {

// Runs steps strictly one after another in the order they were appended;
// each starts after the previous one finished, whatever its outcome. The next
// step resumes on the event loop, never inside the one that just ended.
class StorageChain {
public:
    template <typename T, typename Step> QCoro::Task<T> append(Step step) {
        const std::shared_ptr<State> state = _state;
        Turn turn{state};
        co_await turn;
        Release release{state};
        if constexpr (std::is_void_v<T>) {
            co_await step();
        } else {
            co_return co_await step();
        }
    }

private:
    struct State {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };
    struct Turn {
        std::shared_ptr<State> state;
        bool await_ready() {
            if (!state->busy) {
                state->busy = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { state->waiting.push_back(handle); }
        void await_resume() {}
    };
    struct Release {
        std::shared_ptr<State> state;
        ~Release() {
            if (state->waiting.empty()) {
                state->busy = false;
                return;
            }
            const std::coroutine_handle<> next = state->waiting.front();
            state->waiting.pop_front();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
        }
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace velmora
