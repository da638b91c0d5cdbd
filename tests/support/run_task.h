#pragma once

#include <QCoroTask>

namespace velmora::testing {

// Runs a task to completion on a nested event loop; rethrows its exception.
template <typename T> T runTask(QCoro::Task<T>&& task) {
    return QCoro::waitFor(std::move(task));
}

} // namespace velmora::testing
