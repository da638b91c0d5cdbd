/*
 * Hosts the coin core in a drawing surface: the setup callback builds the room, then each frame
 * callback steps the core and renders. Setters hand colours, motion and size down to the core,
 * while impacts and state changes come back up through two handlers. The controller is bound to
 * the core this item owns, so it has to be detached before the core goes.
 */
#include "app/coin/coin3d_stage.h"

#include "app/coin/coin3d_controller.h"
#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_room_scene.h"
#include "app/ui/surface/surface_helpers.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <QDebug>
#include <QFile>

namespace velmora {

Coin3dStage::Coin3dStage(QQuickItem* parent)
    : SurfaceView(parent), _core(std::make_unique<Coin3dStageCore>(std::make_unique<CoinWorkerPlanRunner>())) {
    setPixelRatio(capped3dPixelRatio());
    setAlpha(false);
    _core->setImpactHandler([this](QPointF alignment) { Q_EMIT impact(alignment); });
    // Looks up _controller at call time, so this one listener serves whichever controller is set
    // later.
    _core->setListener([this] {
        if (_controller) {
            _controller->notifyChanged();
        }
    });
    setSetupCallback([this](scene3d::WebGLRenderer& renderer) { setUpScene(renderer); });
    setFrameCallback([this](double delta) {
        // Until setUpScene succeeds the core has no usable room, so the frame is just cleared.
        if (!_sceneReady || renderer() == nullptr) {
            if (renderer() != nullptr) {
                renderer()->clear();
            }
            return;
        }
        // Step first, then draw, so the picture shows this frame's pose.
        _core->advance(delta);
        CoinRoomScene* room = _core->room();
        renderer()->render(room->scene(), room->camera());
    });
    pushColors();
}

Coin3dStage::~Coin3dStage() {
    if (_controller) {
        // Detaching comes before dispose, so code resumed by the failed flip finds a controller
        // without a stage.
        _controller->detachStage(_core.get());
    }
    // Fails an awaited flip before the rest of the stage goes.
    _core->dispose();
}

void Coin3dStage::setController(Coin3dController* controller) {
    if (_controller == controller) {
        return;
    }
    if (_controller) {
        // The old controller lets go before the new one attaches; otherwise both would drive the
        // same core.
        _controller->detachStage(_core.get());
    }
    _controller = controller;
    if (_controller) {
        _controller->attachStage(_core.get());
    }
    Q_EMIT controllerChanged();
}

void Coin3dStage::setHeadsColor(const QColor& color) {
    if (_headsColor != color) {
        _headsColor = color;
        pushColors();
        Q_EMIT colorsChanged();
    }
}

void Coin3dStage::setTailsColor(const QColor& color) {
    if (_tailsColor != color) {
        _tailsColor = color;
        pushColors();
        Q_EMIT colorsChanged();
    }
}

void Coin3dStage::setReducedMotion(bool on) {
    if (_reducedMotion != on) {
        _reducedMotion = on;
        _core->setReducedMotion(on);
        Q_EMIT reducedMotionChanged();
    }
}

void Coin3dStage::setModelSource(const QString& source) {
    if (_modelSource != source) {
        _modelSource = source;
        Q_EMIT modelSourceChanged();
    }
}

int Coin3dStage::phase() const { return static_cast<int>(_core->phase()); }

void Coin3dStage::pushColors() { _core->setColors(_headsColor.rgba(), _tailsColor.rgba()); }

void Coin3dStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    SurfaceView::geometryChange(newGeometry, oldGeometry);
    // May run before the room is loaded; the core keeps the aspect and attachRoom applies it
    // later.
    _core->setSurfaceSize(newGeometry.width(), newGeometry.height());
}

void Coin3dStage::setUpScene(scene3d::WebGLRenderer& renderer) {
    CoinRoomScene::configureRenderer(renderer);
    try {
        QFile file(_modelSource.isEmpty() ? QStringLiteral(":/") + QString::fromLatin1(coin_room::kAssetPath)
                                          : _modelSource);
        // A file that can't be opened gives empty bytes, which go to the room's constructor like
        // any other content.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        auto room = std::make_unique<CoinRoomScene>(bytes, _core->aspect());
        // Needs the room while it is still owned here; the next line moves it into the core.
        room->applyCoinRoomEnvironment(renderer);
        _core->attachRoom(std::move(room));
        _core->setSurfaceSize(width(), height());
        applyAngleFramebufferWorkaround(*this);
        // Set after the steps that may throw, so a failure leaves the frame callback clearing the
        // surface and loadError holding the reason.
        _sceneReady = true;
        setRunning(true);
        Q_EMIT sceneReadyChanged();
        if (_controller) {
            _controller->notifyChanged();
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "[Coin3dStage]" << error.what();
        _loadError = QString::fromUtf8(error.what());
        Q_EMIT loadErrorChanged();
    }
}

} // namespace velmora
