#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>

namespace velmora {

// A one-time completion that any number of coroutines can await.
class AccountCompletion : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return _done; }
    void complete() {
        if (!_done) {
            _done = true;
            Q_EMIT completed();
        }
    }
    QCoro::Task<void> wait() {
        if (!_done) {
            co_await qCoro(this, &AccountCompletion::completed);
        }
    }

Q_SIGNALS:
    void completed();

private:
    bool _done = false;
};

} // namespace velmora
