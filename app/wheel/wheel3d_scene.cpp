/*
 * Builds the wheel's node tree once and then poses it from motion snapshots. The constructor nests
 * root, tilt, jelly and spin groups, fills the innermost with the rotor parts and hangs the
 * pointer on the root, so that it follows neither tilt nor spin. After that, sync overwrites
 * transforms, light levels and the camera from the values it is given, so calls do not build on
 * each other. Slice positions here must agree with the angles of the physics model, or the slice
 * shown under the pointer would not be the one reported.
 */
#include "app/wheel/wheel3d_scene.h"

#include "scene3d/geometries/cone_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/ring_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/geometries/torus_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

using scene3d::Color;
using scene3d::Mesh;
using scene3d::MeshPhongMaterial;
using scene3d::Object3D;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr double kPointerLift = 0.04;
constexpr double kPointerZ = 0.48;

std::shared_ptr<MeshPhongMaterial> phong(std::uint32_t rgb, float shininess, bool flat = true) {
    auto material = std::make_shared<MeshPhongMaterial>();
    material->color = Color(rgb);
    material->shininess = shininess;
    material->flatShading = flat;
    return material;
}

// Cylinders and cones stand along y; turned, their top end faces the camera.
void turn(Object3D& node) { node.setRotationX(kPi / 2); }

// The parent takes ownership of the mesh; the returned pointer is borrowed and stays usable only
// as long as the node exists.
Mesh* addMesh(Object3D& parent, std::shared_ptr<scene3d::BufferGeometry> geometry,
              std::shared_ptr<scene3d::Material> material, float z) {
    auto* mesh = parent.add(std::make_unique<Mesh>(std::move(geometry), std::move(material)));
    mesh->position.z = z;
    return mesh;
}

} // namespace

// The gap is 0.018 rad but at most a tenth of a slice, so thin slices stay visible. The limit
// takes over from 35 slices on: 60 slices give about 0.0105.
double Wheel3dScene::sliceGap(int sliceCount) {
    const double s = 2.0 * std::numbers::pi / sliceCount;
    return std::min(0.018, 0.1 * s);
}

// Spreads about 30 arc segments over the whole wheel: 2 slices get 15 each and 8 get 4. The
// minimum of 3 keeps narrow slices curved.
int Wheel3dScene::sliceSegments(int sliceCount) {
    return std::max(3, static_cast<int>(std::ceil(30.0 / sliceCount)));
}

// Counts below 2 are raised to 2 here instead of being refused.
Wheel3dScene::Wheel3dScene(int sliceCount, double aspect, const SliceMaterialBuilder& materials)
    : _sliceCount(std::max(2, sliceCount)), _frame(Wheel3dCameraFrame::suggestedForAspect(aspect)) {
    _camera = std::make_unique<scene3d::PerspectiveCamera>(
        static_cast<float>(_frame.fovDegrees), static_cast<float>(aspect),
        static_cast<float>(_frame.near), static_cast<float>(_frame.far));
    _camera->position = {_frame.cameraX, _frame.cameraY, _frame.cameraZ};
    _camera->lookAt({0.0f, static_cast<float>(_frame.targetY), 0.0f});

    _ambient = _scene.add(std::make_unique<scene3d::AmbientLight>(Color(0xFFFFFFu), 0.7f));
    _key = _scene.add(std::make_unique<scene3d::DirectionalLight>(Color(0xFFF2DBu), 1.24f));
    _fill = _scene.add(std::make_unique<scene3d::DirectionalLight>(Color(0x70D9D0u), 0.54f));
    _rim = _scene.add(std::make_unique<scene3d::DirectionalLight>(Color(0xE08BFFu), 0.38f));

    // The nesting order decides how the motions combine: spin acts first, then the squash of the
    // jelly group, then tilt, then the root's turn. Putting spin outside the jelly would make the
    // squash rotate with the wheel.
    _root = _scene.add(std::make_unique<scene3d::Group>());
    _tilt = _root->add(std::make_unique<scene3d::Group>());
    _tilt->position = {0.0f, 0.04f, 0.08f};
    _jelly = _tilt->add(std::make_unique<scene3d::Group>());
    _spin = _jelly->add(std::make_unique<scene3d::Group>());
    buildRotor(materials);
    buildPointer();
    // Puts every node, light and the camera into the rest pose, so the scene can be drawn before
    // the first real snapshot arrives.
    sync(Wheel3dSnapshot{}, Wheel3dScenePose{});
}

Wheel3dScene::~Wheel3dScene() = default;

scene3d::Mesh* Wheel3dScene::sliceMesh(int index) const {
    return index >= 0 && index < static_cast<int>(_slices.size())
               ? _slices[static_cast<std::size_t>(index)]
               : nullptr;
}

void Wheel3dScene::buildRotor(const SliceMaterialBuilder& materials) {
    const int n = _sliceCount;
    const double s = 2.0 * std::numbers::pi / n;
    const int ring = std::max(24, 2 * n);

    auto* base = addMesh(*_spin, std::make_shared<scene3d::CylinderGeometry>(1.68f, 1.68f, 0.3f, 24),
                         phong(0x202930u, 28), -0.01f);
    turn(*base);
    addMesh(*_spin, std::make_shared<scene3d::TorusGeometry>(1.61f, 0.11f, 6, ring),
            phong(0x6B4A20u, 34), -0.13f);

    const double gap = sliceGap(n);
    for (int i = 0; i < n; ++i) {
        // Slice 0 is centred straight up and indices run counterclockwise. With 8 slices it starts
        // at 67.5° plus half a gap; the other half is taken off its far end.
        const double start = std::numbers::pi / 2 - s / 2 + i * s + gap / 2;
        std::shared_ptr<scene3d::Material> material = materials ? materials(i) : nullptr;
        // Covers both an empty builder and a builder that returns null for this slice, so no mesh
        // is left without a material.
        if (!material) {
            material = phong(0x808080u, 24);
        }
        auto geometry = std::make_shared<scene3d::RingGeometry>(
            static_cast<float>(kSliceInner), static_cast<float>(kSliceOuter), sliceSegments(n), 1,
            static_cast<float>(start), static_cast<float>(s - gap));
        _slices.push_back(addMesh(*_spin, geometry, material, 0.162f));
    }

    const auto gold = phong(0xD2A54Cu, 56);
    addMesh(*_spin, std::make_shared<scene3d::TorusGeometry>(1.59f, 0.085f, 6, ring), gold, 0.19f);

    const auto pegMaterial = phong(0xF2D17Bu, 72);
    const auto pegGeometry = std::make_shared<scene3d::CylinderGeometry>(0.036f, 0.036f, 0.17f, 8);
    for (int i = 0; i < n; ++i) {
        // Pegs stand on the slice boundaries, in the middle of the gaps, so one passes the pointer
        // just as the physics reports a detent. They share one geometry and one material.
        const double a = std::numbers::pi / 2 - s / 2 + i * s;
        auto* peg = addMesh(*_spin, pegGeometry, pegMaterial, 0.245f);
        peg->position.x = static_cast<float>(std::cos(a) * 1.615);
        peg->position.y = static_cast<float>(std::sin(a) * 1.615);
        turn(*peg);
    }

    auto bulbMaterial = phong(0xFFF3C4u, 90, false);
    bulbMaterial->emissive = Color(0xFFDF8Au);
    const auto bulbGeometry = std::make_shared<scene3d::SphereGeometry>(0.055f, 8, 6);
    // The number of bulbs does not depend on the slices. The offset of π/16 leaves the top
    // position free, with bulbs 11.25° to either side of it.
    for (int k = 0; k < 16; ++k) {
        const double a = k * 2.0 * std::numbers::pi / 16 + std::numbers::pi / 16;
        auto* bulb = addMesh(*_spin, bulbGeometry, bulbMaterial, 0.3f);
        bulb->position.x = static_cast<float>(std::cos(a) * 1.59);
        bulb->position.y = static_cast<float>(std::sin(a) * 1.59);
    }

    addMesh(*_spin, std::make_shared<scene3d::TorusGeometry>(0.285f, 0.038f, 6, std::max(18, 2 * n)),
            gold, 0.2f);
    const auto hubMaterial = phong(0xE5C16Eu, 64);
    auto* hub = addMesh(*_spin, std::make_shared<scene3d::CylinderGeometry>(0.26f, 0.31f, 0.34f, 12),
                        hubMaterial, 0.14f);
    turn(*hub);
    auto* cap = addMesh(*_spin, std::make_shared<scene3d::ConeGeometry>(0.16f, 0.26f, 10),
                        hubMaterial, 0.4f);
    turn(*cap);
    addMesh(*_spin, std::make_shared<scene3d::TorusGeometry>(0.2f, 0.03f, 6, 14), gold, 0.32f);
}

void Wheel3dScene::buildPointer() {
    _pointer = _root->add(std::make_unique<scene3d::Group>());
    _pointer->position = {0.0f, static_cast<float>(kPointerRadius + kPointerLift),
                          static_cast<float>(kPointerZ)};
    // Half a turn makes the cone, which stands along y, point down at the wheel. The group's
    // origin is the pivot, so the blade's offset of 0.24 also ends up below it.
    _pointer->setRotationZ(kPi);
    auto blade = phong(0xF1495Bu, 46);
    blade->emissive = Color(0x2A0509u);
    _blade = addMesh(*_pointer, std::make_shared<scene3d::ConeGeometry>(0.2f, 0.54f, 5), blade, 0.0f);
    _blade->position.y = 0.24f;
    auto* pin = addMesh(*_pointer, std::make_shared<scene3d::CylinderGeometry>(0.12f, 0.12f, 0.16f, 8),
                        phong(0xF2D17Bu, 62), 0.01f);
    turn(*pin);
}

// Expects the snapshot and the pose to describe the same moment: the rotor is drawn at the pose's
// visual angle, while camera shake follows the snapshot's angle.
void Wheel3dScene::sync(const Wheel3dSnapshot& s, const Wheel3dScenePose& pose) {
    const auto f = [](double value) { return static_cast<float>(value); };
    const bool dragging = s.phase == Wheel3dMotionPhase::Dragging;
    const double phi = pose.stretchDirection;
    const double stretch = pose.stretch;

    _root->setRotationZ(f(pose.presentationAngle));
    // The jelly group below is turned by phi to align its x axis with the stretch, so phi is
    // subtracted here. With phi 30° and a visual angle of 100° the spin is 70°, and the slices
    // still appear at 100°.
    _spin->setRotationZ(f(pose.visualAngle - phi));

    double tiltX = s.tiltX;
    double tiltY = s.tiltY;
    double tiltZ = s.lift + 0.08;
    const double a = s.reducedMotion ? 0.25 : 1.0;
    const double b = dragging ? 0.065 * s.energy * a : 0.0;
    const double c = stretch * a;
    // The stretch speed counts only up to 1.28 either way, so a sudden pull cannot distort the
    // wheel without bound.
    const double w = std::clamp(pose.stretchVelocity / 8.0, -0.16, 0.16);
    const double e0 = dragging ? 0.982 : 1.0;
    _jelly->setRotationZ(f(phi));
    _jelly->position = {f(0.3 * c * std::cos(phi)), f(0.3 * c * std::sin(phi)), 0.0f};
    // Stretching along phi narrows the other axis. With unit scales, no drag and a steady stretch
    // of 0.5, x is 1.31, y 0.88 and z 1.16.
    _jelly->scale = {f(s.scaleX * (e0 + b + 0.62 * c + w)),
                     f(s.scaleY * (e0 - 0.62 * b - 0.24 * c - 0.46 * w)),
                     f(s.scaleZ * (dragging ? 1.05 + 0.8 * b + 0.48 * std::abs(c) + 0.4 * std::abs(w)
                                            : 1.0 + 0.32 * std::abs(c)))};
    // Leans the wheel towards the pull and lifts it. Reduced motion cuts the lean to a sixth but
    // leaves the lift unchanged.
    if (stretch != 0.0) {
        const double k = s.reducedMotion ? 0.02 : 0.12;
        tiltX += std::sin(phi) * stretch * k;
        tiltY -= std::cos(phi) * stretch * k;
        tiltZ += 0.15 * std::abs(stretch);
    }
    _tilt->setRotation(f(tiltX), f(tiltY), 0.0f);
    _tilt->position.z = f(tiltZ);

    _pointer->position = {f(s.pointerShiftX), f(kPointerRadius + kPointerLift + s.pointerShiftY),
                          f(kPointerZ)};
    // The half turn from buildPointer is included again because the rotation is replaced, not
    // added to.
    _pointer->setRotationZ(f(std::numbers::pi + s.pointerTwist + s.pointerDeflection));
    const double q = s.pointerSquash;
    _blade->position.y = f(0.24 - 0.055 * q);
    _blade->scale = {f(1 + 0.72 * q), f(1 - q), f(1 + 0.34 * q)};

    const double g = s.glow;
    // The ambient light dims while the other three brighten, so a fast spin gains contrast and not
    // just brightness.
    _ambient->intensity = f(0.7 - 0.12 * g);
    _key->intensity = f(1.24 + 0.82 * g);
    _key->position = {f(-3.8 - 3.2 * s.pointerShiftX), f(5.8 + 0.34 * g),
                      f(5.2 - 0.45 * s.cameraPullback)};
    _fill->intensity = f(0.54 + 0.3 * g);
    _fill->position = {f(4.6 + 2.4 * s.pointerShiftX), f(1.6 - 2 * s.pointerShiftY), 3.2f};
    _rim->intensity = f(0.38 + 0.96 * g);
    _rim->position = {f(4 * s.tiltY - 3.2), f(3.4 - 3 * s.tiltX), -4.0f};

    const double theta = s.angle;
    const double v = std::clamp(s.angularVelocity, -30.0, 30.0);
    const double bounce = std::clamp(s.bounce, -1.5, 1.5);
    const double drift = 0.008 * v * (g + 0.3);
    // The shake is driven by the wheel angle instead of a clock, so it freezes when the wheel
    // stops, and it vanishes once glow and bounce reach zero.
    const double shake = 0.2 * g + 0.3 * std::abs(bounce);
    _camera->position = {f(_frame.cameraX + s.cameraShiftX + shake * std::sin(17.3 * theta) + drift),
                         f(_frame.cameraY + s.cameraShiftY + 0.7 * shake * std::cos(11.7 * theta)),
                         f(_frame.cameraZ + 14 * s.cameraPullback - 1.1 * bounce)};
    _camera->lookAt({f(0.18 * s.cameraShiftX + 0.4 * drift),
                     f(_frame.targetY + 0.15 * s.cameraShiftY), f(0.24 * s.lift)});
    const double roll = 0.05 * g * std::sin(7.9 * theta) + 0.0022 * v;
    // Must follow lookAt, which sets the camera's orientation; the roll then turns it about the
    // view. Rolls under 0.0005 rad are skipped as too small to matter.
    if (std::abs(roll) > 5e-4) {
        _camera->roll(f(roll));
    }
}

} // namespace velmora
