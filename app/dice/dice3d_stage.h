#pragma once

#include "app/dice/dice3d_controller.h"
#include "app/dice/dice3d_die_templates.h"
#include "app/dice/dice3d_look.h"
#include "app/dice/dice3d_model_prewarm.h"
#include "app/dice/dice3d_roll_pipeline.h"
#include "app/dice/dice3d_stage_handle.h"
#include "app/dice/dice3d_table.h"
#include "app/dice/dice3d_view_generation.h"
#include "app/ui/surface/surface_view.h"

#include <QMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmora {

class Dice3dScene;

// The 3D dice table a screen places: draws the dice scene into its GL
// surface, runs the roll pipeline once per frame, turns a primary-button drag
// into a pick-up and its release into a throw, and reports readiness, busy
// state and results. Screens drive it through its controller (C++), or QML
// through roll() and the properties below. Frames run only while something
// moves.
class Dice3dStage : public SurfaceView, public Dice3dStageHandle, public Dice3dTable {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool stageReady READ isStageReady NOTIFY stageReadyChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY phaseChanged)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY lookChanged)
    Q_PROPERTY(QString semanticsLabel READ semanticsLabel CONSTANT)
    Q_PROPERTY(QString semanticsValue READ semanticsValue NOTIFY resultChanged)
    Q_PROPERTY(int lastTotal READ lastTotal NOTIFY resultChanged)
    Q_PROPERTY(bool flatView READ isFlatView WRITE setFlatView NOTIFY flatViewChanged)

public:
    struct Callbacks {
        std::function<void(const DiceImpactEvent&)> impact;
        std::function<void(bool)> readyChanged;
        std::function<void(bool)> rollingChanged;
        std::function<void(const DiceRollOutcome&)> result;
    };

    explicit Dice3dStage(QQuickItem* parent = nullptr);
    ~Dice3dStage() override;

    // The stage attaches to it; by default it drives its own controller.
    void setController(Dice3dController* controller);
    Dice3dController* controller() const { return _controller; }
    void setSpec(const DiceSpec& spec);
    // Colours, style key, framing; a change of colours or style rebuilds the scene.
    void setLook(const Dice3dLook& look);
    const Dice3dLook& look() const { return _look; }
    // The room's colours and decoration by room id ("table", "street_cash", "cyber_rolls").
    QString roomId() const { return _roomId; }
    void setRoomId(const QString& id);
    void setCallbacks(Callbacks callbacks) { _callbacks = std::move(callbacks); }

    // Rolls the current set with the tap stroke when ready and not busy (the
    // accessible press and Space).
    Q_INVOKABLE bool roll();
    bool isBusy() const { return _pipeline.isBusy(); }
    static QString semanticsLabel() { return QStringLiteral("Dice roller"); }
    QString semanticsValue() const;
    int lastTotal() const;
    Dice3dScene* scene() const { return _scene.get(); }
    // The flat substitute view instead of 3D: chosen by the host before the
    // stage is shown, or taken when the GL surface fails. Once on it stays on.
    bool isFlatView() const { return _flatView; }
    void setFlatView(bool on);
    // The number of the current 3D view; every dropped view starts a new one.
    int viewGeneration() const { return _generations.current(); }
    const Dice3dDieTemplates& dieTemplates() const { return _templates; }

    // Dice3dStageHandle
    Dice3dRollPipeline& rollPipeline() override { return _pipeline; }
    bool isStageReady() const override { return _stageReady; }
    // The camera back to the default direction (the reset button's action).
    Q_INVOKABLE void resetView() override;

    // Dice3dTable, forwarded to the current scene.
    bool isReady() const override { return _stageReady && (_scene || _flatView); }
    bool prepareMeshes(const DiceSpec& spec) override;
    bool showsMeshesOf(const DiceSpec& spec) const override;
    int dieMeshCount() const override;
    DiceBodyFrame diePose(int index) const override;
    void setDiePose(int index, const DiceBodyFrame& pose) override;
    DiceTableView tableView() const override;
    void frameCameraNow() override;

Q_SIGNALS:
    void stageReadyChanged();
    void phaseChanged();
    void lookChanged();
    void resultChanged();
    void flatViewChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void buildScene();
    void completeSceneModels(int generation);
    void dropView();
    void onFrame(double delta);
    void onPointer(const SurfacePointerEvent& event);
    void onTouch(const SurfacePointerEvent& event);
    void pickUp(const SurfacePointerEvent& event);
    void endOrbit();
    void setStageReady(bool ready);
    void wake();
    QPointF normalised(QPointF position) const;

    Dice3dDieTemplates _templates;
    Dice3dViewGeneration _generations;
    Dice3dModelPrewarm _prewarm;
    bool _flatView = false;
    std::unique_ptr<QQuickItem> _flatBadge;
    Dice3dController _ownController;
    Dice3dController* _controller = nullptr;
    Dice3dRollPipeline _pipeline;
    Dice3dLook _look;
    QString _roomId = QStringLiteral("table");
    std::unique_ptr<Dice3dScene> _scene;
    QSize _builtSize;
    Callbacks _callbacks;
    bool _stageReady = false;
    bool _dragging = false;
    bool _orbiting = false;
    QMap<int, QPointF> _touches;
    double _idleSeconds = 0;
};

} // namespace velmora
