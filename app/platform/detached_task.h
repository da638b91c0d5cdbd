#pragma once

#include <QCoroTask>
#include <QDebug>

#include <exception>
#include <utility>

namespace velmora {

namespace detail {

inline QCoro::Task<void> runDetached(QCoro::Task<void> task, const char* tag) {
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

} // namespace velmora
