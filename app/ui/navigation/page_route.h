#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <coroutine>
#include <vector>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// One page pushed on the page stack. It finishes exactly once: with the value
// handed to Navigator::pop, or with an empty value when the page goes away any
// other way. Callers that wait for a page to close await result().
class PageRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Routes are made by Navigator.push")
    Q_PROPERTY(bool finished READ isFinished NOTIFY finishedChanged)
    Q_PROPERTY(QObject* page READ page CONSTANT)

public:
    explicit PageRoute(QObject* page, QObject* parent = nullptr);
    ~PageRoute() override;

    QObject* page() const { return _page; }
    bool isFinished() const { return _finished; }
    const QVariant& resultValue() const { return _result; }

    // Remembered until the page goes away; the first value set wins.
    void setPendingResult(const QVariant& result);
    // Finishes now (used when the page never made it onto the stack).
    Q_INVOKABLE void finish(const QVariant& result = {});

    // Resolves when the route has finished; at once when it already has. The
    // waiters resume inside finish() itself, so a route deleted right after it
    // finished (as the navigator does) still hands them its value; one deleted
    // unfinished resumes them with an empty value.
    QCoro::Task<QVariant> result();

Q_SIGNALS:
    void finishedChanged();
    void completed(const QVariant& result);

private:
    class Waiter;
    void resumeWaiters();

    QPointer<QObject> _page;
    std::vector<Waiter*> _waiters;
    QVariant _pending;
    bool _hasPending = false;
    QVariant _result;
    bool _finished = false;
};

} // namespace velmora
