/*
 * Keeps a description of the wanted battle and passes it to a scene that exists only once the
 * surface has called back with its renderer. Every setter goes through describe(), which stores a
 * change, tells QML and, if the scene answers that it must, queues a load. Setup and a real change
 * of size queue one too, so all loads pass through startLoad(). The frame callback advances and
 * draws the scene, and pointer events go to its orbit controls.
 */
#include "app/quest/stage/quest_roll3d_stage.h"

#include "app/platform/detached_task.h"
#include "app/quest/stage/quest_battle_scene.h"
#include "app/ui/surface/surface_helpers.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/controls/orbit_controls.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <QColor>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace velmora {

QuestRoll3dStage::QuestRoll3dStage(QQuickItem* parent) : SurfaceView(parent) {
    setPixelRatio(capped3dPixelRatio());
    setAlpha(false);
    setSetupCallback([this](scene3d::WebGLRenderer& renderer) { setUp(renderer); });
    setFrameCallback([this](double delta) {
        if (renderer() == nullptr) {
            return;
        }
        // Until setUp() has made the scene, a frame just shows the clear colour.
        if (!_scene) {
            renderer()->clear();
            return;
        }
        _scene->step(delta);
        renderer()->render(_scene->scene(), _scene->camera());
    });
    setPointerHandler([this](const SurfacePointerEvent& event) { onPointer(event); });
}

// Defaulted here because unique_ptr needs the full type of the scene to delete it, and the header
// only declares it.
QuestRoll3dStage::~QuestRoll3dStage() = default;

QVariantMap QuestRoll3dStage::actorMap(const QuestRoll3dActor& actor) {
    return {{QStringLiteral("assetKey"), actor.assetKey},
            {QStringLiteral("name"), actor.name},
            {QStringLiteral("emoji"), actor.emoji},
            {QStringLiteral("accentColor"), QColor::fromRgba(actor.accentColor)}};
}

// Reads back what actorMap() writes; a text that is absent from the map becomes an empty string.
QuestRoll3dActor QuestRoll3dStage::actorFrom(const QVariantMap& map) {
    return {map.value(QStringLiteral("assetKey")).toString(), map.value(QStringLiteral("name")).toString(),
            map.value(QStringLiteral("emoji")).toString(),
            map.value(QStringLiteral("accentColor")).value<QColor>().rgba()};
}

QVariantMap QuestRoll3dStage::hero() const { return actorMap(_description.hero); }
QVariantMap QuestRoll3dStage::villain() const { return actorMap(_description.villain); }

void QuestRoll3dStage::setHero(const QVariantMap& actor) {
    QuestStageDescription d = _description;
    d.hero = actorFrom(actor);
    describe(d);
}

void QuestRoll3dStage::setVillain(const QVariantMap& actor) {
    QuestStageDescription d = _description;
    d.villain = actorFrom(actor);
    describe(d);
}

void QuestRoll3dStage::setMoment(const QString& moment) {
    QuestStageDescription d = _description;
    d.moment = moment;
    describe(d);
}

void QuestRoll3dStage::setMomentSerial(int serial) {
    QuestStageDescription d = _description;
    d.momentSerial = serial;
    describe(d);
}

// Writing equal values does nothing, so a repeated binding update starts no load. Before setup the
// description is only stored, and setUp() hands it over.
void QuestRoll3dStage::describe(const QuestStageDescription& description) {
    if (description.hero == _description.hero && description.villain == _description.villain &&
        description.moment == _description.moment && description.momentSerial == _description.momentSerial) {
        return;
    }
    _description = description;
    Q_EMIT descriptionChanged();
    if (_scene && _scene->setDescription(description)) {
        startLoad();
    }
}

void QuestRoll3dStage::startLoad() {
    if (_loadQueued) {
        return;
    }
    _loadQueued = true;
    // Moment and serial arrive as separate property writes: load once for both.
    QTimer::singleShot(0, this, [this] {
        // Cleared before the load begins, so a change made while it runs can queue the next one.
        _loadQueued = false;
        if (_scene) {
            detach(_scene->loadScene(), "QuestRoll3dStage");
        }
    });
}

// Before setup these report nothing shown, nothing missing, generation 0 and no text.
bool QuestRoll3dStage::actorsShown() const { return _scene && _scene->actorsShown(); }
bool QuestRoll3dStage::modelsMissing() const { return _scene && _scene->modelsMissing(); }
int QuestRoll3dStage::loadGeneration() const { return _scene ? _scene->loadGeneration() : 0; }
QString QuestRoll3dStage::diagnostics() const { return _scene ? _scene->diagnostics() : QString(); }

// Falls back to 1 while the item has no height, which avoids a division by zero.
double QuestRoll3dStage::aspect() const { return height() > 0 ? width() / height() : 1.0; }

void QuestRoll3dStage::setUp(scene3d::WebGLRenderer& renderer) {
    renderer.setClearColor(scene3d::Color(0x000000u), 1.0f);
    _viewSize = QSize(static_cast<int>(std::lround(width())), static_cast<int>(std::lround(height())));
    _scene = std::make_unique<QuestBattleScene>(std::make_shared<QuestAssetActorSource>(), aspect());
    // The listener goes in before the description, so changes the scene reports from then on reach
    // QML.
    _scene->setChangeListener([this] { Q_EMIT sceneChanged(); });
    // The result isn't needed here, as the load below is queued in any case.
    _scene->setDescription(_description);
    applyAngleFramebufferWorkaround(*this);
    setRunning(true);
    Q_EMIT sceneChanged();
    startLoad();
}

void QuestRoll3dStage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    SurfaceView::geometryChange(newGeometry, oldGeometry);
    const QSize rounded(static_cast<int>(std::lround(newGeometry.width())),
                        static_cast<int>(std::lround(newGeometry.height())));
    // Sizes are compared in whole pixels: going from 300.4 to 300.2 stays at 300 and keeps the
    // scene. An empty size leaves both the scene and _viewSize alone, so coming back to the former
    // size doesn't reload.
    if (!_scene || rounded == _viewSize || rounded.isEmpty()) {
        return;
    }
    // A new size is a new view: the room and its actors start again.
    _viewSize = rounded;
    _scene->rebuild(aspect());
    Q_EMIT sceneChanged();
    startLoad();
}

void QuestRoll3dStage::onPointer(const SurfacePointerEvent& event) {
    if (!_scene) {
        return;
    }
    scene3d::OrbitControls& controls = _scene->controls();
    controls.viewSize = glm::vec2(static_cast<float>(width()), static_cast<float>(height()));
    const glm::vec2 at(static_cast<float>(event.position.x()), static_cast<float>(event.position.y()));
    switch (event.kind) {
    case SurfacePointerEvent::Kind::Down:
        // Any button but the secondary one counts as primary.
        controls.pointerDown(event.button == SurfacePointerEvent::Button::Secondary
                                 ? scene3d::OrbitControls::Button::Secondary
                                 : scene3d::OrbitControls::Button::Primary,
                             at);
        break;
    case SurfacePointerEvent::Kind::Move:
        controls.pointerMove(at);
        break;
    // A cancel ends the press just as a release does.
    case SurfacePointerEvent::Kind::Up:
    case SurfacePointerEvent::Kind::Cancel:
        controls.pointerUp();
        break;
    case SurfacePointerEvent::Kind::Wheel:
        controls.wheel(static_cast<float>(event.wheelDelta));
        break;
    }
}

} // namespace velmora
