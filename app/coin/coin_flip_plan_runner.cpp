/*
 * Runs the flip planner on a worker thread or on the caller's, and turns a planner that throws or
 * takes too long into a one-frame trajectory. For a worker run, the deadline timer and the
 * worker's queued result both end on the application's thread, and whichever settles the shared
 * PlanRun first delivers. The worker itself only reads the planner and the request, so the settled
 * flag needs no lock.
 */
#include "app/coin/coin_flip_plan_runner.h"

#include "app/coin/coin_flip_planner.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <exception>
#include <memory>
#include <thread>

namespace velmora {

namespace {

CoinFlipTrajectory planOnThisThread(const CoinFlipPlanRunner::Planner& planner,
                                    const CoinFlipPlanRequest& request) {
    try {
        return planner(request);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[Coin3dStage] planning failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "[Coin3dStage] planning failed";
    }
    return coinFallbackTrajectory(request);
}

// One run's meeting point of the worker, the deadline and the UI thread.
struct PlanRun {
    CoinFlipPlanRunner::Planner planner;
    CoinFlipPlanRequest request;
    CoinFlipPlanRunner::Delivery deliver;
    // Touched on the UI thread only.
    bool settled = false;

    void settle(CoinFlipTrajectory trajectory) {
        if (settled) {
            return;
        }
        // Set before delivering, so a delivery that runs the event loop cannot let the timer or
        // the queued result deliver again.
        settled = true;
        deliver(std::move(trajectory));
    }
};

} // namespace

CoinFlipTrajectory coinFallbackTrajectory(const CoinFlipPlanRequest& request) {
    CoinFlipTrajectory trajectory;
    // Uses the ticket's own seed, the same one planCoinFlip gives its first candidate.
    trajectory.plan = CoinLaunchPlan::fromGesture(request.strength, request.ticket.seed());
    trajectory.frames.push_back(CoinFlipFrame{request.releasePosition, request.releaseOrientation});
    return trajectory;
}

CoinFlipTrajectory CoinFlipPlanRunner::planRequest(const CoinFlipPlanRequest& request) {
    return planCoinFlip(request.strength, request.releaseOrientation, request.releasePosition,
                        request.ticket);
}

CoinWorkerPlanRunner::CoinWorkerPlanRunner(Planner planner, int deadlineMs)
    : _planner(std::move(planner)), _deadlineMs(deadlineMs) {}

void CoinWorkerPlanRunner::start(CoinFlipPlanRequest request, Delivery deliver) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        // Without an application there is no event loop to queue a result on, so the delivery runs
        // before start returns.
        deliver(planOnThisThread(_planner, request));
        return;
    }
    // The timer and the worker share ownership of the run and do not capture this, so the runner
    // may be destroyed while planning goes on.
    auto run = std::make_shared<PlanRun>(PlanRun{_planner, std::move(request), std::move(deliver)});
    QTimer::singleShot(_deadlineMs, app, [run] {
        if (!run->settled) {
            qWarning().noquote() << "[Coin3dStage] planning missed its deadline";
            run->settle(coinFallbackTrajectory(run->request));
        }
    });
    try {
        std::thread([run, app] {
            std::exception_ptr failure;
            CoinFlipTrajectory trajectory;
            // An exception leaving a thread's function would end the process, so it is carried to
            // the UI thread instead.
            try {
                trajectory = run->planner(run->request);
            } catch (...) {
                failure = std::current_exception();
            }
            // The application outlives every queued call it accepts; a run whose
            // stage is gone is dropped by the delivery itself.
            QMetaObject::invokeMethod(
                app,
                [run, failure, trajectory = std::move(trajectory)]() mutable {
                    if (run->settled) {
                        return;
                    }
                    // If the second try throws as well, planOnThisThread logs it and returns the
                    // fallback.
                    if (failure) {
                        run->settle(planOnThisThread(run->planner, run->request));
                    } else {
                        run->settle(std::move(trajectory));
                    }
                },
                Qt::QueuedConnection);
        }).detach();
    } catch (const std::system_error&) {
        // The timer is already running, but it will find the run settled and do nothing.
        run->settle(planOnThisThread(run->planner, run->request));
    }
}

void CoinInlinePlanRunner::start(CoinFlipPlanRequest request, Delivery deliver) {
    deliver(planOnThisThread(_planner, request));
}

} // namespace velmora
