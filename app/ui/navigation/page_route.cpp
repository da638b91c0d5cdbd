#include "app/ui/navigation/page_route.h"

#include <algorithm>

namespace velmora {

// One suspended result(): the route resumes it directly, not through the event
// loop, so it never depends on the route outliving the finish.
class PageRoute::Waiter {
public:
    explicit Waiter(PageRoute* route) : _route(route) {}
    // QCoro copies an awaitable before it suspends; only the copy that
    // suspended is registered, and a guarded pointer keeps the others harmless.
    ~Waiter() {
        if (_route) {
            std::erase(_route->_waiters, this);
        }
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        _handle = handle;
        _route->_waiters.push_back(this);
    }
    QVariant await_resume() { return std::move(_value); }

private:
    friend class PageRoute;
    QPointer<PageRoute> _route;
    std::coroutine_handle<> _handle;
    QVariant _value;
};

PageRoute::PageRoute(QObject* page, QObject* parent) : QObject(parent), _page(page) {
    if (page != nullptr) {
        connect(page, &QObject::destroyed, this, [this] { finish(_pending); });
    }
}

PageRoute::~PageRoute() {
    resumeWaiters();
}

void PageRoute::setPendingResult(const QVariant& result) {
    if (!_hasPending) {
        _pending = result;
        _hasPending = true;
    }
}

void PageRoute::finish(const QVariant& result) {
    if (_finished) {
        return;
    }
    _finished = true;
    _result = result;
    QPointer<PageRoute> self(this);
    Q_EMIT finishedChanged();
    Q_EMIT completed(_result);
    // A handler may have deleted the route; its destructor resumed them then.
    if (self) {
        resumeWaiters();
    }
}

void PageRoute::resumeWaiters() {
    // One at a time: a resumed caller may await again or delete the route.
    QPointer<PageRoute> self(this);
    while (self && !_waiters.empty()) {
        Waiter* waiter = _waiters.front();
        _waiters.erase(_waiters.begin());
        waiter->_route = nullptr;
        waiter->_value = _result;
        waiter->_handle.resume();
    }
}

QCoro::Task<QVariant> PageRoute::result() {
    if (_finished) {
        // A copy: QCoro would move the member out for the next awaiter.
        co_return QVariant(_result);
    }
    Waiter waiter(this);
    co_return co_await waiter;
}

} // namespace velmora
