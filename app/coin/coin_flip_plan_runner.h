#pragma once

#include "app/coin/coin_flip_trajectory.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_ticket.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>

namespace velmora {

// What one planning run works on: copies, so the worker shares nothing.
struct CoinFlipPlanRequest {
    GestureStrength strength;
    glm::quat releaseOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 releasePosition{0.0f};
    OutcomeTicket<bool> ticket;
};

// The trajectory of one frame at the release pose: the coin then only turns
// over on the launcher during the final blend.
CoinFlipTrajectory coinFallbackTrajectory(const CoinFlipPlanRequest& request);

// Plans a flip and hands back a trajectory exactly once, on the UI thread.
class CoinFlipPlanRunner {
public:
    using Planner = std::function<CoinFlipTrajectory(const CoinFlipPlanRequest&)>;
    using Delivery = std::function<void(CoinFlipTrajectory)>;

    virtual ~CoinFlipPlanRunner() = default;
    virtual void start(CoinFlipPlanRequest request, Delivery deliver) = 0;

    // planCoinFlip over the request.
    static CoinFlipTrajectory planRequest(const CoinFlipPlanRequest& request);
};

// Plans on a background thread with a deadline. A worker that threw is
// planned again on the UI thread (and failing that, the one-frame fallback);
// a missed deadline goes straight to the fallback, since the same plan on the
// UI thread would freeze the window as long as the worker took; a worker that
// could not start plans on the UI thread. Late results are dropped, and
// nothing ever waits for a worker, so quitting is never held up.
class CoinWorkerPlanRunner final : public CoinFlipPlanRunner {
public:
    static constexpr int kDeadlineMs = 4000;

    explicit CoinWorkerPlanRunner(Planner planner = &CoinFlipPlanRunner::planRequest,
                                  int deadlineMs = kDeadlineMs);
    void start(CoinFlipPlanRequest request, Delivery deliver) override;

private:
    Planner _planner;
    int _deadlineMs;
};

// Plans at once on the calling thread (tests, benchmarks).
class CoinInlinePlanRunner final : public CoinFlipPlanRunner {
public:
    explicit CoinInlinePlanRunner(Planner planner = &CoinFlipPlanRunner::planRequest)
        : _planner(std::move(planner)) {}
    void start(CoinFlipPlanRequest request, Delivery deliver) override;

private:
    Planner _planner;
};

} // namespace velmora
