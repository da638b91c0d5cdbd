#pragma once

#include <chrono>
#include <coroutine>
#include <memory>
#include <vector>

class QTimer;

namespace velmora {

// The pauses of one page's chains, which end early when the page closes.
// A chain that pauses between its steps must not sleep on past its page: at
// exit a timer that never fires would keep its frames alive for good. After
// close() every pause in flight ends on the next turn of the event loop and
// every later one ends at once; the awaiting code then finds its page gone or
// disposed and stops. A pause touches nothing of its owner after it resumes,
// so the scope may be destroyed while pauses are in flight (close it first).
class PauseScope {
    struct Waiter;
    struct State;

public:
    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, std::chrono::milliseconds length);
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}

    private:
        std::shared_ptr<State> _state;
        std::chrono::milliseconds _length;
    };

    PauseScope();
    ~PauseScope();
    PauseScope(const PauseScope&) = delete;
    PauseScope& operator=(const PauseScope&) = delete;

    // co_await scope.pause(…): resumes after `length`, or sooner once closed.
    Awaiter pause(std::chrono::milliseconds length) const;
    void close();
    // Pauses still waiting for their time (for tests).
    int waiting() const;

private:
    static void wake(const std::shared_ptr<Waiter>& waiter);

    std::shared_ptr<State> _state;
};

} // namespace velmora
