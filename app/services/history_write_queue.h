#pragma once

#include <QObject>

#include <coroutine>
#include <deque>
#include <utility>

namespace velmora {

// Runs asynchronous read-modify-write sections of the history one after
// another on the UI thread, so two overlapping writers cannot both start from
// the same old list. `co_await queue.enter()` yields a Turn; the next waiter
// is resumed from the event loop when the Turn is dropped.
class HistoryWriteQueue {
public:
    class Turn {
    public:
        explicit Turn(HistoryWriteQueue* queue) : _queue(queue) {}
        Turn(Turn&& other) noexcept : _queue(std::exchange(other._queue, nullptr)) {}
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (_queue != nullptr) {
                _queue->leave();
            }
        }

    private:
        HistoryWriteQueue* _queue;
    };

    class Entry {
    public:
        explicit Entry(HistoryWriteQueue& queue) : _queue(queue) {}
        bool await_ready() {
            if (!_queue._busy) {
                _queue._busy = true;
                return true;
            }
            return false;
        }
        void await_suspend(std::coroutine_handle<> handle) { _queue._waiting.push_back(handle); }
        Turn await_resume() { return Turn(&_queue); }

    private:
        HistoryWriteQueue& _queue;
    };

    Entry enter() { return Entry(*this); }
    bool isBusy() const { return _busy; }

private:
    void leave() {
        if (_waiting.empty()) {
            _busy = false;
            return;
        }
        const auto next = _waiting.front();
        _waiting.pop_front();
        // Resumed later, not inside the finishing coroutine's unwinding; the
        // queue stays busy in between, so nobody can slip in.
        QMetaObject::invokeMethod(
            &_context, [next] { next.resume(); }, Qt::QueuedConnection);
    }

    QObject _context;
    bool _busy = false;
    std::deque<std::coroutine_handle<>> _waiting;
};

} // namespace velmora
