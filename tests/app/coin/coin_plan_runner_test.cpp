// The background planning run: delivers on the UI thread, re-plans on the UI
// thread only after a worker failure, and goes straight to the one-frame
// fallback when the deadline passes.
#include "app/coin/coin_flip_plan_runner.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

using namespace velmora;

// The quaternion is given w first, so this is no rotation. The height 1.6, the tap strength and
// seed 11 come back in the deadline test, which expects the fallback to carry them unchanged.
CoinFlipPlanRequest request() {
    return {tapStrength, glm::quat(1, 0, 0, 0), {0.0f, 1.6f, 0.0f}, OutcomeTicket<bool>(QStringLiteral("t"), true, 11)};
}

struct Delivered {
    std::optional<CoinFlipTrajectory> trajectory;
    QThread* thread = nullptr;
    int count = 0;
};

// The callback holds d by reference, so d has to be alive whenever the event loop may still run a
// delivery. The counter goes up instead of being set, which makes a second delivery visible.
CoinFlipPlanRunner::Delivery recordInto(Delivered& d) {
    return [&d](CoinFlipTrajectory t) {
        d.trajectory = std::move(t);
        d.thread = QThread::currentThread();
        ++d.count;
    };
}

TEST(CoinWorkerPlanRunner, DeliversTheWorkersPlanOnTheUiThread) {
    // Atomic because the planner writes it on the worker while the test reads it on the UI thread.
    std::atomic<bool> onWorker{false};
    const auto uiThread = std::this_thread::get_id();
    CoinWorkerPlanRunner runner([&](const CoinFlipPlanRequest& r) {
        onWorker = std::this_thread::get_id() != uiThread;
        return CoinFlipPlanRunner::planRequest(r);
    });
    Delivered d;
    runner.start(request(), recordInto(d));
    // start must not call back before it returns; the delivery needs the event loop, which
    // qWaitFor below runs.
    EXPECT_EQ(d.count, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.count > 0; }, 5000));
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(d.thread, QThread::currentThread());
    EXPECT_GT(d.trajectory->frames.size(), 1u);
    // Keeps the event loop running after the first delivery, so that a duplicate would get the
    // chance to arrive and be counted.
    QTest::qWait(50);
    EXPECT_EQ(d.count, 1);
}

TEST(CoinWorkerPlanRunner, AWorkerFailureIsPlannedAgainOnTheUiThread) {
    std::atomic<int> calls{0};
    std::thread::id lastThread;
    CoinWorkerPlanRunner runner([&](const CoinFlipPlanRequest& r) {
        lastThread = std::this_thread::get_id();
        // The post-increment yields the old value: call 0 throws on the worker, call 1 plans
        // normally, which makes two calls in all.
        if (calls++ == 0) {
            throw std::runtime_error("worker broke");
        }
        return CoinFlipPlanRunner::planRequest(r);
    });
    Delivered d;
    runner.start(request(), recordInto(d));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.count > 0; }, 5000));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(lastThread, std::this_thread::get_id());
    EXPECT_GT(d.trajectory->frames.size(), 1u);
}

TEST(CoinWorkerPlanRunner, AMissedDeadlineGivesTheFallbackAndDropsTheLatePlan) {
    std::atomic<bool> release{false};
    std::atomic<int> calls{0};
    CoinWorkerPlanRunner runner(
        [&](const CoinFlipPlanRequest& r) {
            ++calls;
            // Holds the worker well past the 60 ms deadline until the test lets it go.
            while (!release) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return CoinFlipPlanRunner::planRequest(r);
        },
        60);
    Delivered d;
    runner.start(request(), recordInto(d));
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.count > 0; }, 5000));
    // No second planning on the UI thread: the one-frame release pose at once.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(d.trajectory->frames.size(), 1u);
    EXPECT_EQ(d.trajectory->frames[0].position, glm::vec3(0.0f, 1.6f, 0.0f));
    EXPECT_EQ(d.trajectory->plan, CoinLaunchPlan::fromGesture(tapStrength, 11));
    // Lets the blocked worker finish its plan. The 200 ms wait is far longer than the 5 ms poll,
    // so the late plan has time to turn up if it were not dropped.
    release = true;
    QTest::qWait(200);
    EXPECT_EQ(d.count, 1);
}

} // namespace
