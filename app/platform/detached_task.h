#pragma once

#include <QCoroTask>
#include <QDebug>

#include <exception>
#include <utility>

namespace velmora {

namespace detail {

inline int& runningDetachedTaskCount() {
    static int count = 0;
    return count;
}

// Counts the task as running until its frame ends, however it ends.
struct DetachedTaskMark {
    DetachedTaskMark() { ++runningDetachedTaskCount(); }
    ~DetachedTaskMark() { --runningDetachedTaskCount(); }
    DetachedTaskMark(const DetachedTaskMark&) = delete;
    DetachedTaskMark& operator=(const DetachedTaskMark&) = delete;
};

inline QCoro::Task<void> runDetached(QCoro::Task<void> task, const char* tag) {
    const DetachedTaskMark mark;
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("[%1] %2").arg(QLatin1String(tag),
                                                              QString::fromUtf8(error.what()));
    } catch (...) {
        qWarning().noquote() << QStringLiteral("[%1] unknown failure").arg(QLatin1String(tag));
    }
}

} // namespace detail

// Runs a task nobody awaits (a sound, a history write, an analytics event). A
// failure is written to the console under the caller's tag instead of being
// dropped with the coroutine frame. The tag must outlive the task: pass a literal.
inline void detach(QCoro::Task<void> task, const char* tag) {
    // The returned task is released at once; QCoro keeps the frame until it ends.
    (void)detail::runDetached(std::move(task), tag);
}

// How many detached tasks have not finished yet (UI thread only). Whoever owns
// what they use waits for zero before letting it go (tests tearing down).
inline int runningDetachedTasks() {
    return detail::runningDetachedTaskCount();
}

} // namespace velmora
