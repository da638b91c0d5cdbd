/*
 * Drives the dice table as a Qt Quick item: input, roll progress and scene lifetime meet here.
 * Each frame ticks the roll pipeline, which moves the dice through the table calls forwarded to
 * the current scene, then animates and draws that scene. Views are disposable: a resize, a colour
 * change or a lost surface drops the scene and starts a new generation, while the die templates
 * and the pipeline live on. The stage reports ready only after a build's delayed steps have
 * finished. Without a usable surface a painted badge replaces the scene, and the same pipeline
 * keeps running.
 */
#include "app/dice/dice3d_stage.h"

#include "app/dice/dice3d_camera_frame.h"
#include "app/dice/dice3d_flat_badge.h"
#include "app/dice/dice3d_scene.h"
#include "app/dice/dice_environment.h"
#include "app/ui/surface/surface_helpers.h"
#include "engine/platform_settings.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QFont>
#include <QKeyEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QQuickPaintedItem>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Measured against the size the scene was built for, so small steps add up: from a build at 800
// wide, 803 only adjusts the view and 804 rebuilds.
constexpr int kRebuildPixels = 4;
// Frames keep running this long after the dice and the camera came to rest.
constexpr double kIdleTailSeconds = 0.4;

// Overwrites just the room-dependent fields of the look passed in; die colours, framing and motion
// settings come through unchanged. An unknown id gets the table room, including its id in the
// style key.
Dice3dLook lookForRoom(const QString& id, Dice3dLook look) {
    const DiceEnvironment* room = findDiceRoom(id);
    const DiceEnvironment& chosen = room ? *room : DiceEnvironment::table();
    look.tableColor = chosen.baseColor;
    look.skyFogColor = chosen.deepColor;
    look.lightColorA = chosen.accentColor;
    look.styleKey = chosen.id + QStringLiteral(":classic:classicWhite");
    return look;
}

// The flat view's badge, centred in the stage; scaled down while a throw runs.
class FlatBadgeItem final : public QQuickPaintedItem {
public:
    explicit FlatBadgeItem(QQuickItem* parent) : QQuickPaintedItem(parent), _scale(this, "scale") {
        setSize(QSizeF(Dice3dFlatBadge::size, Dice3dFlatBadge::size));
        setTransformOrigin(QQuickItem::Center);
        setAntialiasing(true);
        _scale.setDuration(Dice3dFlatBadge::scaleAnimationMs);
    }
    // Repaints only when text or colours differ, and animates the scale separately, so a busy
    // change alone costs no repaint.
    void show(const Dice3dFlatBadge& badge, bool busy) {
        if (badge.text != _badge.text || badge.fill != _badge.fill ||
            badge.border != _badge.border) {
            _badge = badge;
            update();
        }
        const double goal = busy ? Dice3dFlatBadge::busyScale : 1.0;
        // Compares with the animation's goal, not the current scale, so repeated calls during a
        // running animation do not restart it. A new goal starts from the present scale, which
        // avoids a jump when the direction flips halfway.
        if (!qFuzzyCompare(_scale.endValue().toDouble(), goal)) {
            _scale.stop();
            _scale.setStartValue(scale());
            _scale.setEndValue(goal);
            _scale.start();
        }
    }
    QString text() const { return _badge.text; }
    void paint(QPainter* painter) override {
        painter->setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so half of its width would fall outside the item and
        // be cut off without this inset.
        const double inset = Dice3dFlatBadge::borderWidth / 2;
        const QRectF box = boundingRect().adjusted(inset, inset, -inset, -inset);
        painter->setPen(QPen(QColor::fromRgba(_badge.border), Dice3dFlatBadge::borderWidth));
        painter->setBrush(QColor::fromRgba(_badge.fill));
        painter->drawRoundedRect(box, Dice3dFlatBadge::cornerRadius, Dice3dFlatBadge::cornerRadius);
        QFont font = painter->font();
        font.setPixelSize(Dice3dFlatBadge::fontPixelSize);
        font.setWeight(QFont::Black);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(boundingRect(), Qt::AlignCenter, _badge.text);
    }

private:
    Dice3dFlatBadge _badge;
    QPropertyAnimation _scale;
};

} // namespace

// Wires the parts together but builds no scene; that waits for the surface to become ready and for
// a real size. Prewarm steps run from timers tied to this object, and a model that fails to parse
// is logged there so the exception does not reach the event loop.
Dice3dStage::Dice3dStage(QQuickItem* parent)
    : SurfaceView(parent),
      _prewarm([this](int ms, std::function<void()> step) { QTimer::singleShot(ms, this, step); },
               [this](DieKind kind) {
                   try {
                       _templates.get(kind);
                   } catch (const std::exception& error) {
                       std::fprintf(stderr, "[Dice3d] model prewarm failed: %s\n", error.what());
                   }
               }),
      _pipeline(*this), _look(lookForRoom(QStringLiteral("table"), {})) {
    setAlpha(false);
    setSamples(_look.antialias ? 4 : 0);
    setPixelRatio(capped3dPixelRatio());
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    applyAngleFramebufferWorkaround(*this);
    for (const DieKind kind : allDieKinds) {
        _look.dieColors.insert(kind, 0xFFF3F0E6);
    }
    _look.reducedMotion = engine::PlatformSettings::instance().reducedMotion();
    _pipeline.setReducedMotion(_look.reducedMotion);
    // The lambdas look up _callbacks at the time of each event, so callbacks set or replaced later
    // still take effect.
    _pipeline.setCallbacks(
        {[this](const DiceImpactEvent& e) {
             if (_callbacks.impact) {
                 _callbacks.impact(e);
             }
         },
         [this](bool busy) {
             if (_callbacks.rollingChanged) {
                 _callbacks.rollingChanged(busy);
             }
         },
         [this](const DiceRollOutcome& outcome) {
             Q_EMIT resultChanged();
             if (_callbacks.result) {
                 _callbacks.result(outcome);
             }
         },
         [this] {
             // The badge is refreshed before the signal goes out, so listeners find it already
             // showing the new phase. The wake at the end is what starts continuous frames when a
             // roll begins.
             if (_flatBadge) {
                 static_cast<FlatBadgeItem*>(_flatBadge.get())
                     ->show(Dice3dFlatBadge::of(_pipeline.currentSpec(), _look), isBusy());
             }
             Q_EMIT phaseChanged();
             if (_controller) {
                 _controller->notifyListeners();
             }
             wake();
         }});
    setPointerHandler([this](const SurfacePointerEvent& event) { onPointer(event); });
    setFrameCallback([this](double delta) { onFrame(delta); });
    // Fires for both gaining and losing the surface. On a loss the view is dropped and buildScene
    // returns early; on a gain it builds a fresh view.
    connect(this, &SurfaceView::readyChanged, this, [this] {
        if (!SurfaceView::isReady()) {
            dropView();
        }
        buildScene();
    });
    // No GL surface here: the flat view stands in so that rolls still reveal.
    connect(this, &SurfaceView::surfaceFailed, this, [this] { setFlatView(true); });
    setController(&_ownController);
}

Dice3dStage::~Dice3dStage() {
    // Detach and dispose run in the body, while the members are still whole; the scene is declared
    // after the pipeline and would otherwise be gone before it.
    if (_controller) {
        _controller->detach(this);
    }
    _pipeline.dispose();
}

// Null is accepted and leaves the stage without a controller, in which case roll() refuses. A
// disposed controller is stored but not attached.
void Dice3dStage::setController(Dice3dController* controller) {
    if (controller == _controller) {
        return;
    }
    if (_controller) {
        _controller->detach(this);
    }
    _controller = controller;
    if (_controller && !_controller->isDisposed()) {
        _controller->attach(this);
    }
}

// A change during a roll is dropped, not queued; the caller has to set it again once the stage is
// idle.
void Dice3dStage::setSpec(const DiceSpec& spec) {
    if (!isBusy()) {
        _pipeline.changeSpec(spec);
    }
}

void Dice3dStage::setLook(const Dice3dLook& look) {
    if (look == _look) {
        return;
    }
    const bool reframe = look.centerFraming != _look.centerFraming ||
                         look.distanceScale != _look.distanceScale ||
                         look.targetHeight != _look.targetHeight ||
                         look.elevationDegrees != _look.elevationDegrees;
    // Copies the fields a live scene can take over onto the old look; any difference left after
    // that needs a rebuild. Changing only elevationDegrees makes the two equal, so the scene stays
    // and the camera is reset; changing only reducedMotion does neither.
    Dice3dLook framingOnly = _look;
    framingOnly.centerFraming = look.centerFraming;
    framingOnly.distanceScale = look.distanceScale;
    framingOnly.targetHeight = look.targetHeight;
    framingOnly.elevationDegrees = look.elevationDegrees;
    framingOnly.reducedMotion = look.reducedMotion;
    const bool rebuild = !(framingOnly == look);
    _look = look;
    _pipeline.setReducedMotion(look.reducedMotion);
    if (_flatBadge) {
        static_cast<FlatBadgeItem*>(_flatBadge.get())
            ->show(Dice3dFlatBadge::of(_pipeline.currentSpec(), _look), isBusy());
    }
    if (rebuild || !_scene) {
        // Colours, style key or die colours: a new view and scene (the templates stay).
        _builtSize = {};
        buildScene();
    } else {
        _scene->setLook(_look);
        if (reframe) {
            resetView();
        }
    }
    Q_EMIT lookChanged();
}

void Dice3dStage::setRoomId(const QString& id) {
    if (id == _roomId) {
        return;
    }
    _roomId = id;
    // Starting from the current look keeps the die colours and framing across rooms.
    setLook(lookForRoom(id, _look));
}

// Goes through the controller, not straight to the pipeline. True means only that the controller
// took the request without throwing; the outcome arrives later through the result callback and
// signal.
bool Dice3dStage::roll() {
    if (!_stageReady || isBusy() || !_controller) {
        return false;
    }
    try {
        (void)_controller->roll(_pipeline.currentSpec());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[Dice3d] semantic roll failed: %s\n", error.what());
        return false;
    }
    return true;
}

QString Dice3dStage::semanticsValue() const {
    const auto& last = _pipeline.lastOutcome();
    return last ? QString::number(last->total()) : QStringLiteral("Ready to roll");
}

// Returns 0 before the first outcome.
int Dice3dStage::lastTotal() const {
    const auto& last = _pipeline.lastOutcome();
    return last ? last->total() : 0;
}

// Does nothing until the stage is ready; a new scene gets its own camera reset in
// completeSceneModels.
void Dice3dStage::resetView() {
    if (_scene && _stageReady) {
        _scene->resetCamera();
        requestFrame();
    }
}

bool Dice3dStage::prepareMeshes(const DiceSpec& spec) {
    return _scene && _scene->prepareMeshes(spec);
}

bool Dice3dStage::showsMeshesOf(const DiceSpec& spec) const {
    return _scene && _scene->showsMeshesOf(spec);
}

int Dice3dStage::dieMeshCount() const { return _scene ? _scene->dieMeshCount() : 0; }

// Needs an existing scene, as does setDiePose; the neighbouring calls accept its absence.
DiceBodyFrame Dice3dStage::diePose(int index) const { return _scene->diePose(index); }

void Dice3dStage::setDiePose(int index, const DiceBodyFrame& pose) {
    _scene->setDiePose(index, pose);
}

DiceTableView Dice3dStage::tableView() const {
    if (_scene) {
        return _scene->tableView();
    }
    // With no scene, the view is derived from the look's elevation alone, so the pipeline still
    // gets a usable table view in flat mode or between builds.
    const glm::dvec3 d = diceCameraDirection(_look.elevationDegrees);
    return DiceTableView::fromCameraOffset(d.x, d.y, d.z);
}

void Dice3dStage::frameCameraNow() {
    if (_scene) {
        _scene->frameCameraNow();
    }
}

void Dice3dStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    SurfaceView::geometryChange(newGeometry, oldGeometry);
    const QSize size(int(std::lround(newGeometry.width())), int(std::lround(newGeometry.height())));
    // An empty _builtSize is -1 by -1, so before the first build nearly every real size counts as
    // a large change and leads to a build attempt.
    if (std::abs(size.width() - _builtSize.width()) >= kRebuildPixels ||
        std::abs(size.height() - _builtSize.height()) >= kRebuildPixels) {
        buildScene();
    } else if (_scene) {
        _scene->setViewSize(size.width(), size.height());
    }
}

void Dice3dStage::dropView() {
    // Advancing the generation comes first: it turns the pending timer and after-frame steps of
    // the old view into no-ops before its scene goes away. Readiness is reported last, when
    // listeners can no longer reach the old scene.
    _generations.dropView();
    _prewarm.cancel();
    _scene.reset();
    setStageReady(false);
}

// The room, lights and camera now; the dice after this turn of the event
// loop and the view's part after its first frame is on screen. Each step
// carries its generation, so a step of a view dropped meanwhile does nothing.
void Dice3dStage::buildScene() {
    const QSize size(int(std::lround(width())), int(std::lround(height())));
    if (_flatView || size.width() <= 0 || size.height() <= 0 || !SurfaceView::isReady()) {
        return;
    }
    dropView();
    // Read after dropView, which has just changed the number; an earlier value would make both
    // delayed steps below discard themselves.
    const int generation = _generations.current();
    _scene = std::make_unique<Dice3dScene>(_look, size.width(), size.height(), _templates);
    _scene->setPipeline(&_pipeline);
    _builtSize = size;
    QTimer::singleShot(0, this, [this, generation] { completeSceneModels(generation); });
    // This step and completeSceneModels can each be the one that completes readiness, so both may
    // set it; setStageReady ignores a repeat.
    addAfterFrameCallback([this, generation] {
        if (_generations.markViewReady(generation)) {
            setStageReady(true);
        }
    });
    // The callback above needs a frame to follow, and nothing else may be asking for one.
    requestFrame();
}

void Dice3dStage::completeSceneModels(int generation) {
    if (!_generations.isCurrent(generation) || !_scene) {
        return;
    }
    // Meshes must exist before dice can be placed. Placement is skipped during a roll, because the
    // running pipeline sets the poses itself, and the camera is reset after both.
    _scene->prepareMeshes(_pipeline.currentSpec());
    if (!isBusy()) {
        _pipeline.placeDiceAtRest();
    }
    _scene->resetCamera();
    // The remaining models are loaded in steps, and the predicate lets them stop once this view
    // has been replaced.
    _prewarm.start(_pipeline.currentSpec(),
                   [this, generation] { return _generations.isCurrent(generation); });
    if (_generations.markModelsReady(generation)) {
        setStageReady(true);
    }
    wake();
}

// One way: false is ignored, and so is a second true.
void Dice3dStage::setFlatView(bool on) {
    if (!on || _flatView) {
        return;
    }
    // Set before the view is dropped, so that a buildScene triggered by anything from here on
    // returns early.
    _flatView = true;
    dropView();
    setRunning(false);
    _pipeline.setFlatView(true);
    auto badge = std::make_unique<FlatBadgeItem>(this);
    badge->setObjectName(QStringLiteral("diceFlatBadge"));
    const auto centre = [item = badge.get(), this] {
        item->setPosition(QPointF((width() - item->width()) / 2, (height() - item->height()) / 2));
    };
    centre();
    // The badge is the connection's context object, so these connections end with it and the
    // captured pointer is not used after its deletion.
    connect(this, &QQuickItem::widthChanged, badge.get(), centre);
    connect(this, &QQuickItem::heightChanged, badge.get(), centre);
    badge->show(Dice3dFlatBadge::of(_pipeline.currentSpec(), _look), isBusy());
    _flatBadge = std::move(badge);
    Q_EMIT flatViewChanged();
    // Ready once the badge has had its first frame.
    QTimer::singleShot(0, this, [this] { setStageReady(true); });
}

// Only real transitions are reported, first by signal, then to the controller's listeners, then to
// the callback.
void Dice3dStage::setStageReady(bool ready) {
    if (_stageReady == ready) {
        return;
    }
    _stageReady = ready;
    Q_EMIT stageReadyChanged();
    if (_controller) {
        _controller->notifyListeners();
    }
    if (_callbacks.readyChanged) {
        _callbacks.readyChanged(ready);
    }
}

// Asks for continuous frames only when something is known to be moving, otherwise for one; onFrame
// decides from that frame whether to go on.
void Dice3dStage::wake() {
    _idleSeconds = 0;
    if (_pipeline.isBusy() || _pipeline.holding() || _pipeline.lifted() || _orbiting) {
        setRunning(true);
    } else {
        requestFrame();
    }
}

void Dice3dStage::onFrame(double delta) {
    auto* renderer = this->renderer();
    if (!renderer) {
        return;
    }
    // The pipeline moves the dice first, then the scene updates shadows and framing from the new
    // poses, and only then is it drawn; another order would show them a frame behind.
    _pipeline.tick(delta);
    if (_scene) {
        _scene->animate(delta);
    }
    renderer->setClearColor(scene3d::Color(0.0f, 0.0f, 0.0f), 1.0f);
    renderer->clear();
    if (_scene) {
        renderer->render(_scene->scene(), _scene->camera());
    }
    const bool lively = _pipeline.isBusy() || _pipeline.holding() || _pipeline.lifted() ||
                        _orbiting || (_scene && _scene->cameraMoving());
    if (lively) {
        // A zoom or an orbit keeps moving the camera after its input ended.
        _idleSeconds = 0;
        setRunning(true);
    } else if (isRunning()) {
        // Counts quiet time only; a lively frame sets it back to zero. With frames of 0.1 seconds,
        // the fourth quiet one stops the loop.
        _idleSeconds += delta;
        if (_idleSeconds >= kIdleTailSeconds) {
            setRunning(false);
        }
    }
}

// Maps item pixels to -1..1 on both axes, with y still growing downwards: x = 100 in a width of
// 400 gives -0.5. The lower bound of 1 avoids dividing by zero, and a drag outside the item gives
// values beyond the range.
QPointF Dice3dStage::normalised(QPointF p) const {
    return {p.x() / std::max(width(), 1.0) * 2 - 1, p.y() / std::max(height(), 1.0) * 2 - 1};
}

// The order of the branches carries the rules: cancel ends every gesture, touch is handled apart
// from the mouse, and a running orbit takes moves before the pick-up can see them.
void Dice3dStage::onPointer(const SurfacePointerEvent& event) {
    using Kind = SurfacePointerEvent::Kind;
    if (event.kind == Kind::Cancel) {
        _dragging = false;
        _touches.clear();
        endOrbit();
        _pipeline.cancelPickup();
    } else if (event.isTouch) {
        onTouch(event);
    } else if (event.kind == Kind::Wheel) {
        if (_scene && _stageReady) {
            _scene->cameraRig().wheel(event.wheelDelta);
            // Run, not one frame: a lone frame after a pause has no delta, so
            // the spring-back would not start.
            _idleSeconds = 0;
            setRunning(true);
        }
    } else if (event.kind == Kind::Down && event.button == SurfacePointerEvent::Button::Primary) {
        pickUp(event);
    } else if (event.kind == Kind::Down && _scene && _stageReady) {
        // The other buttons orbit (secondary) or dolly (middle); never the pick-up.
        _orbiting = true;
        _scene->cameraRig().pointerDown(event.button == SurfacePointerEvent::Button::Middle
                                            ? scene3d::OrbitControls::Button::Middle
                                            : scene3d::OrbitControls::Button::Secondary,
                                        glm::vec2(event.position.x(), event.position.y()));
    } else if (event.kind == Kind::Move && _orbiting && _scene) {
        _scene->cameraRig().pointerMove(glm::vec2(event.position.x(), event.position.y()));
    } else if (event.kind == Kind::Up && event.button != SurfacePointerEvent::Button::Primary &&
               _orbiting) {
        endOrbit();
    } else if (event.kind == Kind::Move || event.button == SurfacePointerEvent::Button::Primary) {
        // Leftover moves and primary releases land here; pickUp ignores them unless a drag is in
        // progress.
        pickUp(event);
    }
    wake();
}

void Dice3dStage::endOrbit() {
    if (_orbiting && _scene) {
        // _orbiting does not record whether mouse or touch began the orbit, so both kinds are
        // ended.
        _scene->cameraRig().pointerUp();
        _scene->cameraRig().touchEnd();
    }
    _orbiting = false;
}

// One finger picks the dice up; two fingers orbit and dolly instead.
void Dice3dStage::onTouch(const SurfacePointerEvent& event) {
    using Kind = SurfacePointerEvent::Kind;
    if (event.kind == Kind::Up) {
        _touches.remove(event.pointerId);
    } else {
        _touches.insert(event.pointerId, event.position);
    }
    if (_touches.size() >= 2 && _scene && _stageReady) {
        if (_dragging) {
            // A second finger turns the gesture into an orbit: the held dice are put back without
            // a throw, and lifting a finger later cannot release them.
            _dragging = false;
            _pipeline.cancelPickup();
        }
        _orbiting = true;
        // QMap returns values ordered by pointer id, so the same two fingers form the pair while
        // they stay down; a third with a higher id has no effect.
        const QList<QPointF> points = _touches.values();
        const glm::vec2 pair[2] = {glm::vec2(points[0].x(), points[0].y()),
                                   glm::vec2(points[1].x(), points[1].y())};
        _scene->cameraRig().touch(pair, 2);
        return;
    }
    // After an orbit the last finger left down is ignored until it lifts too, so it neither picks
    // up the dice nor throws them.
    if (_orbiting) {
        if (_touches.isEmpty()) {
            endOrbit();
        }
        return;
    }
    pickUp(event);
}

// The pick-up gesture: down holds the dice, moves carry them, up throws.
void Dice3dStage::pickUp(const SurfacePointerEvent& event) {
    using Kind = SurfacePointerEvent::Kind;
    if (event.kind == Kind::Down) {
        _dragging = true;
        _pipeline.beginPickup(normalised(event.position));
    } else if (event.kind == Kind::Move && _dragging) {
        _pipeline.movePickup(normalised(event.position));
    } else if (event.kind == Kind::Up && _dragging) {
        _dragging = false;
        // The pipeline may not be holding anything although a drag began; then the release ends
        // the drag without a roll. The hold is released first, before roll() checks whether the
        // stage is busy.
        if (_pipeline.holding()) {
            _pipeline.releasePickupForRoll();
            roll();
        }
    }
}

void Dice3dStage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        // The key is consumed even when roll() refuses, so pressing it during a throw does not
        // pass on to other handlers.
        roll();
        event->accept();
        return;
    }
    SurfaceView::keyPressEvent(event);
}

} // namespace velmora
