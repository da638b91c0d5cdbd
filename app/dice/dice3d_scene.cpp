/*
 * Holds the 3D stage of the dice table: camera, lights, sky, floor, room, dice and their contact
 * shadows. Construction builds the fixed parts; the dice are added when a spec is prepared and can
 * then be posed by index. The per-frame step reads phase, clock and shake from the roll pipeline,
 * refreshes shadows and room, and lets the camera rig follow the dice. Without a pipeline the
 * stage still works, with an idle phase and a clock of 0. The scene owns the meshes, while the die
 * and shadow lists point into it and must stay in the same order.
 */
#include "app/dice/dice3d_scene.h"

#include "app/dice/dice3d_roll_pipeline.h"
#include "app/dice/dice3d_room_style.h"
#include "app/dice/dice_set_layout.h"
#include "app/dice/dice_ticket_blend.h"

#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/circle_geometry.h"
#include "scene3d/geometries/icosahedron_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_lambert_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace velmora {

namespace {

using scene3d::Color;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

std::shared_ptr<scene3d::MeshPhongMaterial> shiny(std::uint32_t colour, float shininess,
                                                  std::uint32_t emissive = 0) {
    auto m = std::make_shared<scene3d::MeshPhongMaterial>();
    m->color = Color(colour);
    m->shininess = shininess;
    m->emissive = Color(emissive);
    return m;
}

// Undoes the sRGB curve for one 0 to 255 channel, giving linear light from 0 to 1, because the
// luminance weights apply to linear values.
double luminanceChannel(std::uint32_t c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

} // namespace

// Falls back to the d6 colour and then to a fixed blue, so a look with missing kinds still gives a
// colour. The result can carry alpha; mask it before building a material.
std::uint32_t diceDieColor(const Dice3dLook& look, DieKind kind) {
    if (look.dieColors.contains(kind)) {
        return look.dieColors.value(kind);
    }
    return look.dieColors.value(DieKind::d6, 0xFF1565C0u);
}

// Picks dark or white digits by the relative luminance of the die and ignores alpha. The fallback
// blue 0xFF1565C0 comes to about 0.13, below 0.48, so its labels are white.
std::uint32_t diceLabelColor(std::uint32_t argb) {
    const double l = 0.2126 * luminanceChannel((argb >> 16) & 0xFF) +
                     0.7152 * luminanceChannel((argb >> 8) & 0xFF) +
                     0.0722 * luminanceChannel(argb & 0xFF);
    return l > 0.48 ? 0x111111u : 0xFFFFFFu;
}

// Sizes are raised to at least 1 because the camera's aspect divides by the height.
Dice3dScene::Dice3dScene(const Dice3dLook& look, int width, int height,
                         Dice3dDieTemplates& templates)
    : _look(look), _templates(templates), _width(std::max(width, 1)), _height(std::max(height, 1)) {
    buildScene();
}

Dice3dScene::~Dice3dScene() = default;

// The camera must exist before the rig, which is built on it.
void Dice3dScene::buildScene() {
    _camera = std::make_unique<scene3d::PerspectiveCamera>(52.0f, float(_width) / float(_height),
                                                           1.0f, 10000.0f);
    _camera->position = {0.0f, float(10.5 * _look.distanceScale), float(17 * _look.distanceScale)};
    const std::uint32_t fog = rgb(_look.skyFogColor);
    _scene.fog = scene3d::Fog::linear(Color(fog), 48.0f, 145.0f);
    _scene.add(std::make_unique<scene3d::AmbientLight>(Color(0x555A66u), 1.0f));
    auto* sun = _scene.add(std::make_unique<scene3d::DirectionalLight>(Color(0xFFFFFFu), 1.45f));
    sun->position = {30.0f, 100.0f, 50.0f};
    // Decay 1: the coloured accents should still reach the felt from the rails.
    auto* a = _scene.add(std::make_unique<scene3d::PointLight>(Color(rgb(_look.lightColorA)),
                                                                1.15f, 65.0f, 1.0f));
    a->position = {-18.0f, 14.0f, 12.0f};
    auto* b = _scene.add(std::make_unique<scene3d::PointLight>(Color(rgb(_look.lightColorB)), 0.9f,
                                                                58.0f, 1.0f));
    b->position = {19.0f, 9.0f, -10.0f};
    // Matte: the same light as a Phong surface without highlights, and the
    // cheapest lit shader for the dome behind most of the frame.
    auto skyMaterial = std::make_shared<scene3d::MeshLambertMaterial>();
    skyMaterial->color = Color(fog);
    // Emitting the fog colour keeps the dome at that tone even where little light falls, so fogged
    // objects fade into it. The dome ignores fog itself: at radius 3000 it lies far past the fog's
    // end at 145 and its shading would be lost.
    skyMaterial->emissive = Color(fog);
    skyMaterial->side = scene3d::Side::Back;
    skyMaterial->fog = false;
    _scene.add(std::make_unique<scene3d::Mesh>(
                   std::make_shared<scene3d::IcosahedronGeometry>(3000.0f, 2), skyMaterial))
        ->name = "dice_sky";
    auto floor = shiny(rgb(_look.tableColor), 10);
    floor->transparent = true;
    floor->opacity = 0.52f;
    auto* slab = _scene.add(std::make_unique<scene3d::Mesh>(
        std::make_shared<scene3d::BoxGeometry>(82.0f, 1.4f, 82.0f), floor));
    // Half of the 1.4 thickness, which puts the floor's top at height 0, where the street props
    // stand.
    slab->position.y = -0.7f;
    slab->name = "dice_floor";
    _room = Dice3dRoom::build(_scene, _look);
    _rig = std::make_unique<Dice3dCameraRig>(*_camera, _look.targetHeight, _look.distanceScale,
                                             _look.elevationDegrees);
    _rig->setViewSize(_width, _height);
    // Saved last, once the rig has its framing and view size.
    _rig->orbit().saveState();
}

// Changes the framing and the stored look; the lights, fog and room built earlier keep their
// colours. New die colours show after the next prepareMeshes.
void Dice3dScene::setLook(const Dice3dLook& look) {
    _look = look;
    _rig->setFraming(look.targetHeight, look.distanceScale, look.elevationDegrees);
}

void Dice3dScene::setViewSize(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
    _camera->aspect = float(_width) / float(_height);
    // The projection matrix is derived from the aspect, so it has to be rebuilt after the change.
    _camera->updateProjectionMatrix();
    _rig->setViewSize(_width, _height);
}

// Replaces the dice and shadows with a set for the spec. Poses held before the call are lost,
// since the new dice start from their templates, so the caller has to place them again.
bool Dice3dScene::prepareMeshes(const DiceSpec& spec) {
    for (auto* die : _dice) {
        _scene.remove(die);
    }
    for (auto* shadow : _shadows) {
        _scene.remove(shadow);
    }
    // The lists do not own their objects, so they are emptied along with the removal and keep no
    // pointer to a removed mesh.
    _dice.clear();
    _shadows.clear();
    const QList<DieKind> kinds = spec.dice();
    auto disc = std::make_shared<scene3d::CircleGeometry>(1.0f, 40);
    for (int i = 0; i < kinds.size(); ++i) {
        const DieKind kind = kinds[i];
        const scene3d::Group& source = _templates.get(kind);
        std::unique_ptr<scene3d::Object3D> copy = source.clone(true);
        // The template already has the standard scale of its kind; dividing by it leaves the
        // correction for this spec. A wanted 1.5 against a standard 2 gives 0.75.
        const double factor = diceScaleForSpecAt(spec, i) / scale(kind);
        copy->scale = source.scale * float(factor);
        const std::uint32_t colour = rgb(diceDieColor(_look, kind));
        const std::uint32_t label = diceLabelColor(diceDieColor(_look, kind));
        const std::string numbersName = kindName(kind).toStdString() + "_numbers";
        // Each mesh gets a new material instead of a recoloured one, so the template and the other
        // dice keep their own colours.
        copy->traverse([&](scene3d::Object3D& node) {
            auto* mesh = dynamic_cast<scene3d::Mesh*>(&node);
            if (!mesh) {
                return;
            }
            bool isNumber = false;
            // The name may sit on a group above the mesh, so the search climbs the parents. The
            // copy is not in the scene yet, and the climb ends at its root.
            for (const scene3d::Object3D* n = mesh; n; n = n->parent()) {
                isNumber = isNumber || n->name == numbersName;
            }
            auto material = isNumber ? shiny(label, 30, label == 0xFFFFFFu ? 0x333333u : 0)
                                     : shiny(colour, 26, 0x111111u);
            // Flat shading keeps the edges between the die's faces crisp; the digits are shaded
            // smoothly.
            material->flatShading = !isNumber;
            mesh->setMaterial(material);
        });
        _dice.push_back(_scene.add(std::move(copy)));
        auto shadow = std::make_unique<scene3d::Group>();
        shadow->name = kindName(kind).toStdString() + "_contact_shadow";
        // Three discs scaled 1, 1.34 and 1.68 imitate a soft edge: where all overlap they darken
        // by about 0.28, then 0.12, then 0.035 at the rim. syncContactShadows repeats these
        // values, so change both together. The materials are separate because opacity fades per
        // disc and per die.
        const float opacities[] = {0.18f, 0.09f, 0.035f};
        for (int j = 0; j < 3; ++j) {
            auto material = std::make_shared<scene3d::MeshBasicMaterial>();
            material->color = Color(0x000000u);
            material->transparent = true;
            material->opacity = opacities[j];
            material->depthWrite = false;
            material->toneMapped = false;
            material->side = scene3d::Side::Double;
            auto* d = shadow->add(std::make_unique<scene3d::Mesh>(disc, material));
            d->setRotationX(-kHalfPi);
            d->scale = glm::vec3(1.0f + 0.34f * float(j));
        }
        _shadows.push_back(_scene.add(std::move(shadow)));
    }
    // Must be stored before the shadow sync, which looks up rest heights and radii by this spec.
    _spawned = spec;
    _hasSpawned = true;
    syncContactShadows();
    return true;
}

bool Dice3dScene::showsMeshesOf(const DiceSpec& spec) const {
    return _hasSpawned && _spawned == spec && int(_dice.size()) == spec.dieCount();
}

// The index is not checked here; it must lie within the dice of the last prepared spec.
DiceBodyFrame Dice3dScene::diePose(int index) const {
    const scene3d::Object3D* die = _dice[std::size_t(index)];
    return {die->position, die->quaternion()};
}

// Moves the die alone; its shadow follows at the next shadow sync. The index has the same limits
// as in diePose.
void Dice3dScene::setDiePose(int index, const DiceBodyFrame& pose) {
    scene3d::Object3D* die = _dice[std::size_t(index)];
    die->position = pose.position;
    die->setQuaternion(pose.orientation);
}

// A shadow fades and widens as its die rises above its rest height. At 11 above rest the fade is
// 0.5, the inner disc drops from 0.18 to 0.09 and the size factor is 0.72 + 0.198 = 0.918. Growth
// stops at 18 and the shadow is hidden from about 21.45. A die below its rest height counts as
// resting.
void Dice3dScene::syncContactShadows() {
    for (std::size_t i = 0; i < _dice.size() && i < _shadows.size(); ++i) {
        const glm::vec3 p = _dice[i]->position;
        const double rest = diceRestHeight(_spawned, int(i), 1);
        const double h = std::max(0.0, double(p.y) - rest);
        const double fade = std::clamp(1.0 - h / 22.0, 0.0, 1.0);
        const double size =
            diceDieRadius(_spawned, int(i)) * (0.72 + 0.018 * std::min(h, 18.0));
        scene3d::Group* shadow = _shadows[i];
        shadow->visible = fade > 0.025;
        // Just above the felt at 0.04 and the glow ring at 0.055, so neither covers the shadow.
        shadow->position = {p.x, 0.075f, p.z};
        shadow->scale = glm::vec3(float(size), float(0.72 * size), float(size));
        const float base[] = {0.18f, 0.09f, 0.035f};
        int j = 0;
        for (const auto& child : shadow->children()) {
            if (auto* mesh = dynamic_cast<scene3d::Mesh*>(child.get()); mesh && j < 3) {
                mesh->material()->opacity = base[j++] * float(fade);
            }
        }
    }
}

DiceTableView Dice3dScene::tableView() const {
    const glm::dvec3 offset = _rig->viewOffset();
    return DiceTableView::fromCameraOffset(offset.x, offset.y, offset.z);
}

void Dice3dScene::frameCameraNow() { frameCamera(0.0, true, true); }

// With no dice there is nothing to frame, so the rig is told to reset without a target.
void Dice3dScene::resetCamera() {
    _rig->reset(_dice.empty() ? std::nullopt : std::optional(currentFrame()));
}

Dice3dCameraFrame Dice3dScene::currentFrame() const {
    Dice3dFramingInput in;
    in.spec = _spawned;
    for (const auto* die : _dice) {
        in.diePositions.push_back(die->position);
    }
    // The camera can frame resting dice without a pipeline; the strength stays 0 until a launch
    // plan exists.
    if (_pipeline) {
        in.phase = _pipeline->phase();
        in.trajectoryBox = _pipeline->trajectoryBox();
        in.planStrength = _pipeline->launchPlan() ? _pipeline->launchPlan()->strength : 0.0;
    }
    in.centerFraming = _look.centerFraming;
    in.targetHeight = _look.targetHeight;
    in.distanceScale = _look.distanceScale;
    in.fovDegrees = _camera->fov;
    in.viewWidth = _width;
    in.viewHeight = _height;
    return diceCameraFrame(in);
}

void Dice3dScene::frameCamera(double delta, bool immediate, bool preserveOrbit) {
    if (_dice.empty()) {
        return;
    }
    const Dice3dPhase phase = _pipeline ? _pipeline->phase() : Dice3dPhase::idle;
    _rig->frame(currentFrame(), delta, diceCameraFollowRate(phase), immediate, preserveOrbit);
}

// The order matters: the old camera position is taken first, shadows follow the current die poses,
// and the rig updates after it has its new frame and shake offset. Reduced motion stops the room's
// drift, but the glow ring and the framing go on.
void Dice3dScene::animate(double dt) {
    const glm::vec3 cameraBefore = _camera->position;
    syncContactShadows();
    const double clock = _pipeline ? _pipeline->stageClock() : 0.0;
    if (!_look.reducedMotion) {
        _room.animate(clock);
    }
    if (_room.glowRing && _pipeline) {
        _room.glowRing->opacity = float(diceGlowRingOpacity(
            _pipeline->shake(), _pipeline->phase(), _pipeline->settleTime(), clock));
    }
    frameCamera(dt, false, true);
    if (_pipeline) {
        Dice3dRollPipeline& pipeline = *_pipeline;
        // Exponential decay does not depend on the frame rate: two steps of 0.125 leave the same
        // e^-1, about 37 percent, as one of 0.25. The result is written back to the pipeline, so
        // call this once per frame.
        pipeline.setShake(pipeline.shake() * std::exp(-4.0 * dt));
        const double cameraShake =
            _pipeline->launchPlan() ? _pipeline->launchPlan()->cameraShake : 0.0;
        _rig->setShakeOffset(
            diceShakeOffset(pipeline.shake(), cameraShake, clock, _look.reducedMotion));
    }
    _rig->update();
    // The small threshold keeps rounding noise from counting as camera movement.
    _cameraMoving = glm::distance(cameraBefore, _camera->position) > 1e-4f;
}

} // namespace velmora
