#pragma once

#include "app/platform/detached_task.h"

#include <QCoreApplication>
#include <QTest>

namespace velmora::testing {

// Lets the work a test set going without awaiting it (history writes, sounds)
// finish while the test's fixtures still stand, so nothing resumes into them
// later or is left suspended when the program ends.
inline bool settleDetachedTasks(int timeoutMs = 5000) {
    const bool settled = QTest::qWaitFor([] { return runningDetachedTasks() == 0; }, timeoutMs);
    QCoreApplication::processEvents();
    return settled;
}

} // namespace velmora::testing
