#include "app/dice/dice3d_stage.h"

#include "app/dice/dice3d_scene.h"
#include "app/dice/dice_environment.h"
#include "app/ui/surface/surface_helpers.h"
#include "engine/platform_settings.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QKeyEvent>

#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

constexpr int kRebuildPixels = 4;
// Frames keep running this long after the dice came to rest.
constexpr double kIdleTailSeconds = 0.4;

Dice3dLook lookForRoom(const QString& id, Dice3dLook look) {
    const DiceEnvironment* room = findDiceRoom(id);
    const DiceEnvironment& chosen = room ? *room : DiceEnvironment::table();
    look.tableColor = chosen.baseColor;
    look.skyFogColor = chosen.deepColor;
    look.lightColorA = chosen.accentColor;
    look.styleKey = chosen.id + QStringLiteral(":classic:classicWhite");
    return look;
}

} // namespace

Dice3dStage::Dice3dStage(QQuickItem* parent)
    : SurfaceView(parent), _pipeline(*this), _look(lookForRoom(QStringLiteral("table"), {})) {
    setAlpha(false);
    setSamples(_look.antialias ? 4 : 0);
    setPixelRatio(capped3dPixelRatio());
    setActiveFocusOnTab(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    applyAngleFramebufferWorkaround(*this);
    for (const DieKind kind : allDieKinds) {
        _look.dieColors.insert(kind, 0xFFF3F0E6);
    }
    _look.reducedMotion = engine::PlatformSettings::instance().reducedMotion();
    _pipeline.setReducedMotion(_look.reducedMotion);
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
             Q_EMIT phaseChanged();
             if (_controller) {
                 _controller->notifyListeners();
             }
             wake();
         }});
    setPointerHandler([this](const SurfacePointerEvent& event) { onPointer(event); });
    setFrameCallback([this](double delta) { onFrame(delta); });
    connect(this, &SurfaceView::readyChanged, this, [this] {
        if (!SurfaceView::isReady()) {
            setStageReady(false);
        }
        buildScene();
    });
    setController(&_ownController);
}

Dice3dStage::~Dice3dStage() {
    if (_controller) {
        _controller->detach(this);
    }
    _pipeline.dispose();
}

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

void Dice3dStage::setSpec(const DiceSpec& spec) {
    if (!isBusy()) {
        _pipeline.changeSpec(spec);
    }
}

void Dice3dStage::setLook(const Dice3dLook& look) {
    if (look == _look) {
        return;
    }
    _look = look;
    _pipeline.setReducedMotion(look.reducedMotion);
    _builtSize = {};
    buildScene();
    Q_EMIT lookChanged();
}

void Dice3dStage::setRoomId(const QString& id) {
    if (id == _roomId) {
        return;
    }
    _roomId = id;
    setLook(lookForRoom(id, _look));
}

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

int Dice3dStage::lastTotal() const {
    const auto& last = _pipeline.lastOutcome();
    return last ? last->total() : 0;
}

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

DiceBodyFrame Dice3dStage::diePose(int index) const { return _scene->diePose(index); }

void Dice3dStage::setDiePose(int index, const DiceBodyFrame& pose) {
    _scene->setDiePose(index, pose);
}

DiceTableView Dice3dStage::tableView() const {
    return _scene ? _scene->tableView() : DiceTableView::fromCameraOffset(0, 10.5, 17);
}

void Dice3dStage::frameCameraNow() {
    if (_scene) {
        _scene->frameCameraNow();
    }
}

void Dice3dStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    SurfaceView::geometryChange(newGeometry, oldGeometry);
    const QSize size(int(std::lround(newGeometry.width())), int(std::lround(newGeometry.height())));
    if (std::abs(size.width() - _builtSize.width()) >= kRebuildPixels ||
        std::abs(size.height() - _builtSize.height()) >= kRebuildPixels) {
        buildScene();
    } else if (_scene) {
        _scene->setViewSize(size.width(), size.height());
    }
}

void Dice3dStage::buildScene() {
    const QSize size(int(std::lround(width())), int(std::lround(height())));
    if (size.width() <= 0 || size.height() <= 0 || !SurfaceView::isReady()) {
        return;
    }
    _scene = std::make_unique<Dice3dScene>(_look, size.width(), size.height());
    _scene->setPipeline(&_pipeline);
    _builtSize = size;
    _scene->prepareMeshes(_pipeline.currentSpec());
    if (!isBusy()) {
        _pipeline.placeDiceAtRest();
    }
    _scene->frameCameraNow();
    setStageReady(true);
    wake();
}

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

void Dice3dStage::wake() {
    _idleSeconds = 0;
    if (_pipeline.isBusy() || _pipeline.holding() || _pipeline.lifted()) {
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
    _pipeline.tick(delta);
    if (_scene) {
        _scene->animate(delta);
    }
    renderer->setClearColor(scene3d::Color(0.0f, 0.0f, 0.0f), 1.0f);
    renderer->clear();
    if (_scene) {
        renderer->render(_scene->scene(), _scene->camera());
    }
    const bool lively = _pipeline.isBusy() || _pipeline.holding() || _pipeline.lifted();
    if (isRunning() && !lively) {
        _idleSeconds += delta;
        if (_idleSeconds >= kIdleTailSeconds) {
            setRunning(false);
        }
    }
}

QPointF Dice3dStage::normalised(QPointF p) const {
    return {p.x() / std::max(width(), 1.0) * 2 - 1, p.y() / std::max(height(), 1.0) * 2 - 1};
}

void Dice3dStage::onPointer(const SurfacePointerEvent& event) {
    using Kind = SurfacePointerEvent::Kind;
    if (event.kind == Kind::Down && event.button == SurfacePointerEvent::Button::Primary) {
        _dragging = true;
        _pipeline.beginPickup(normalised(event.position));
    } else if (event.kind == Kind::Move && _dragging) {
        _pipeline.movePickup(normalised(event.position));
    } else if (event.kind == Kind::Up && _dragging) {
        _dragging = false;
        if (_pipeline.holding()) {
            _pipeline.releasePickupForRoll();
            roll();
        }
    } else if (event.kind == Kind::Cancel) {
        _dragging = false;
        _pipeline.cancelPickup();
    }
    wake();
}

void Dice3dStage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        roll();
        event->accept();
        return;
    }
    SurfaceView::keyPressEvent(event);
}

} // namespace velmora
