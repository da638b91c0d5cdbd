#pragma once

#include "app/wheel/wheel3d_physics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// What the 3D stage offers the controller while it is attached: every
// published result, to sync the scene and report detents, stops and phases.
class Wheel3dStageSink {
public:
    virtual ~Wheel3dStageSink() = default;
    virtual void handlePhysicsResult(const Wheel3dAdvanceResult& result) = 0;
};

// The wheel screen's handle to its wheel: owns the motion model, forwards
// input to it, hands each result to the attached stage and notifies listeners
// (synchronously, in registration order) when anything visible changed.
class Wheel3dController {
public:
    using Listener = std::function<void()>;
    using ListenerId = std::uint64_t;
    // Runs a callback once the current frame is done. The default posts it to
    // the Qt event loop of the application.
    using AfterFrame = std::function<void(std::function<void()>)>;

    explicit Wheel3dController(int sliceCount, AfterFrame afterFrame = {});
    ~Wheel3dController();
    Wheel3dController(const Wheel3dController&) = delete;
    Wheel3dController& operator=(const Wheel3dController&) = delete;

    Wheel3dSnapshot snapshot() const;
    int selectedIndex() const;
    double visualAngle() const;
    int sliceCount() const;
    bool isDragging() const;
    bool isMoving() const;
    bool isReady() const { return _ready; }
    bool isDisposed() const { return _disposed; }

    // A tap spin; with a planned outcome the model raises it to its planned minimum.
    void flick(const std::optional<Wheel3dOutcome>& outcome = std::nullopt);
    void beginDrag();
    void dragByRadians(double deltaRadians, double elapsedSeconds);
    void endDrag(const std::optional<Wheel3dOutcome>& outcome = std::nullopt,
                 std::optional<double> angularVelocity = std::nullopt);
    Wheel3dAdvanceResult advance(double frameDelta);
    void configureSliceCount(int value);
    void setReducedMotion(bool on);

    ListenerId addListener(Listener listener);
    void removeListener(ListenerId id);

    // Forgets the stage and every listener; any later call but this one fails.
    void dispose();

    // Stage binding; only the 3D stage calls these.
    void attachStage(Wheel3dStageSink* stage);
    void detachStage(Wheel3dStageSink* stage);
    void setStageReady(bool ready);
    Wheel3dStageSink* attachedStage() const { return _stage; }

private:
    void ensureUsable() const;
    void publish(const Wheel3dAdvanceResult& result);
    void notifyListeners();

    Wheel3dPhysics _physics;
    AfterFrame _afterFrame;
    Wheel3dStageSink* _stage = nullptr;
    std::optional<Wheel3dSnapshot> _lastSnapshot;
    bool _ready = false;
    bool _disposed = false;
    std::vector<std::pair<ListenerId, Listener>> _listeners;
    ListenerId _nextListenerId = 1;
    // Deferred callbacks hold a weak reference, so they do nothing once the
    // controller is gone.
    std::shared_ptr<Wheel3dController*> _self;
};

} // namespace velmora
