#pragma once

#include "app/ui/surface/surface_view.h"
#include "app/wheel/wheel3d_controller.h"
#include "app/wheel/wheel3d_slice.h"
#include "app/wheel/wheel3d_stage_motion.h"

#include <QElapsedTimer>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class Wheel3dScene;

// The decision wheel in 3D: draws the wheel scene into its GL surface, steps
// the controller's kinematics once per rendered frame, turns pointer input
// into wheel motion and reports detents, the stop, motion phases and its
// readiness to the screen. It runs frames only while something moves.
class Wheel3dStage : public SurfaceView, public Wheel3dStageSink {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool stageReady READ isStageReady NOTIFY stageReadyChanged)
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString semanticsLabel READ semanticsLabel CONSTANT)
    Q_PROPERTY(QString semanticsHint READ semanticsHint CONSTANT)

public:
    struct Callbacks {
        std::function<void(const Wheel3dDetentEvent&)> detent;
        std::function<void(const Wheel3dSettleEvent&)> settled;
        std::function<void(Wheel3dMotionPhase)> motionChanged;
        std::function<void(bool)> readyChanged;
    };
    using MaterialBuilder = std::function<std::shared_ptr<scene3d::Material>(int sliceIndex)>;

    explicit Wheel3dStage(QQuickItem* parent = nullptr);
    ~Wheel3dStage() override;

    void setController(Wheel3dController* controller);
    Wheel3dController* controller() const { return _controller; }
    void setSlices(const QList<Wheel3dSlice>& slices);
    void setPlannedOutcome(std::optional<Wheel3dOutcome> outcome);
    void setMaterialBuilder(MaterialBuilder builder) { _materials = std::move(builder); }
    void setCallbacks(Callbacks callbacks) { _callbacks = std::move(callbacks); }
    // The face materials changed (a new texture): draw a frame.
    void refresh();

    bool isStageReady() const { return _stageReady; }
    QString selectedLabel() const;
    static QString semanticsLabel() { return QStringLiteral("Decision wheel"); }
    static QString semanticsHint() {
        return QStringLiteral("Tap to spin, drag around the rim, or pull outward to stretch");
    }
    Wheel3dScene* scene() const { return _scene.get(); }
    const Wheel3dStageMotion& motion() const { return _motion; }

    // The accessible (and keyboard) tap: spins onto the planned outcome from rest.
    Q_INVOKABLE bool semanticsTap();

    // Wheel3dStageSink
    void handlePhysicsResult(const Wheel3dAdvanceResult& result) override;

Q_SIGNALS:
    void stageReadyChanged();
    void selectionChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void onPointer(const SurfacePointerEvent& event);
    void onFrame(double delta);
    void buildScene();
    void syncScene();
    void setStageReady(bool ready);
    void updateRunning();
    // Hands the platform's reduced-motion preference to the kinematics after the frame.
    void synchronizeReducedMotion();
    bool isLively() const;
    static quint64 revisionOf(const QList<Wheel3dSlice>& slices);

    Wheel3dController* _controller = nullptr;
    QList<Wheel3dSlice> _slices;
    quint64 _revision = 0;
    quint64 _builtRevision = 0;
    QSize _builtSize;
    std::unique_ptr<Wheel3dScene> _scene;
    Wheel3dStageMotion _motion;
    MaterialBuilder _materials;
    Callbacks _callbacks;
    bool _stageReady = false;
    std::optional<Wheel3dMotionPhase> _lastPhase;
    int _lastSelected = -1;
    QElapsedTimer _clock;
    double _idleSeconds = 0;
    std::optional<bool> _pendingReducedMotion;
};

} // namespace velmora
