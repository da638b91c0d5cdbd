/*
 * Builds a fixed coin room for the benchmarks to draw. The constructor fills the scene with
 * camera, lights and meshes, which the scene graph then owns, while the helpers hand back plain
 * pointers for later adjustments. Image-based light is separate: addEnvironment renders a second
 * small scene into a prefiltered map and hangs it on the room, so a caller can leave it out. The
 * renderer's own settings come from configure, without which the shadow flags set on lights and
 * meshes have no effect.
 */
#include "reference_room.h"

#include "scene3d/extras/pmrem_generator.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/icosahedron_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/geometries/torus_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/hemisphere_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"

#include <numbers>

namespace scene3d::bench {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Makes a new material on each call, so changing one prop's material leaves the others alone.
std::shared_ptr<MeshStandardMaterial> standard(std::uint32_t hex, float roughness,
                                               float metalness) {
    auto m = std::make_shared<MeshStandardMaterial>();
    m->color = Color(hex);
    m->roughness = roughness;
    m->metalness = metalness;
    return m;
}

// The parent takes ownership, and the returned pointer stays valid as long as the mesh remains in
// the graph. One flag covers both casting and receiving, so callers that want only one of them
// switch the other off afterwards.
Mesh* add(Object3D& parent, std::shared_ptr<BufferGeometry> geometry,
          std::shared_ptr<Material> material, glm::vec3 position, bool shadows = true) {
    auto mesh = std::make_unique<Mesh>(std::move(geometry), std::move(material));
    mesh->position = position;
    mesh->castShadow = shadows;
    mesh->receiveShadow = shadows;
    return parent.add(std::move(mesh));
}

} // namespace

ReferenceRoom::ReferenceRoom(float aspect) {
    // Framing of the coin stage for a wide view.
    camera = std::make_unique<PerspectiveCamera>(34.0f, aspect, 0.1f, 80.0f);
    camera->position = {0.85f, 2.25f, 5.35f};
    camera->lookAt({0.0f, 1.35f, 0.0f});

    scene.add(std::make_unique<AmbientLight>(Color(0xFFFFFFu), 0.3f));
    scene.add(std::make_unique<HemisphereLight>(Color(0x9DB4E6u), Color(0x241A14u), 0.55f));
    auto key = std::make_unique<DirectionalLight>(Color(0xFFF4DFu), 1.18f);
    key->position = {-3.5f, 7.5f, 5.5f};
    key->castShadow = true;
    key->shadow.mapSize = {1024, 1024};
    // The box has to enclose whatever should cast or receive a shadow. At 12 units across 1024
    // texels, one texel covers about 0.012 units, so widening the box coarsens the shadow edges.
    key->shadow.camera.left = -6;
    key->shadow.camera.right = 6;
    key->shadow.camera.top = 9;
    key->shadow.camera.bottom = -2;
    key->shadow.camera.near = 1;
    // The light stands about 9.9 units from the origin, which leaves the room's props well between
    // near and far.
    key->shadow.camera.far = 24;
    // A small negative bias keeps lit surfaces from shadowing themselves through depth rounding.
    key->shadow.bias = -0.0005f;
    // The projection is derived from the bounds above, so it must be recomputed after they change.
    key->shadow.updateCamera();
    scene.add(std::move(key));
    auto fill = std::make_unique<DirectionalLight>(Color(0x76DCCAu), 0.58f);
    fill->position = {5.2f, 3.0f, 1.0f};
    scene.add(std::move(fill));
    auto rim = std::make_unique<DirectionalLight>(Color(0xD97CFFu), 0.46f);
    rim->position = {-4.0f, 2.0f, -4.5f};
    scene.add(std::move(rim));
    auto coinLight = std::make_unique<PointLight>(Color(0xFFC857u), 0.78f, 6.5f);
    coinLight->position = {0.35f, 2.9f, 1.1f};
    scene.add(std::move(coinLight));

    auto room = std::make_unique<Group>();
    room->name = "Room";
    Mesh* floor = add(*room, std::make_shared<PlaneGeometry>(14, 14),
                      standard(0x3A3550u, 0.85f, 0.0f), {0, 0, 0});
    // A plane starts out upright and facing +Z. This quarter turn lays it flat with its face up.
    floor->setRotationX(-kPi / 2);
    floor->castShadow = false;
    Mesh* back = add(*room, std::make_shared<PlaneGeometry>(14, 8), standard(0x2B3148u, 0.9f, 0.0f),
                     {0, 4, -3.5f});
    back->castShadow = false;
    // Turned to face +X, its width of 10 runs along Z from -3.5 to 6.5, so it meets the back wall
    // at the corner.
    Mesh* side = add(*room, std::make_shared<PlaneGeometry>(10, 8), standard(0x35304Au, 0.9f, 0.0f),
                     {-4.5f, 4, 1.5f});
    side->setRotationY(kPi / 2);
    side->castShadow = false;
    // The box is 0.9 high and centred at 0.45, so it stands on the floor with its top at 0.9.
    // Props that rest on it are placed from that height, so moving the table means moving them as
    // well.
    auto table = add(*room, std::make_shared<BoxGeometry>(3.6f, 0.9f, 1.8f),
                     standard(0x6B4A32u, 0.6f, 0.0f), {0.3f, 0.45f, -0.2f});
    table->name = "Table";
    // Half of 0.5125 below the centre at 1.15625 is 0.9, the table top, and the upper face comes
    // out at 1.4125, just under the coin.
    auto pad = add(*room, std::make_shared<CylinderGeometry>(0.32f, 0.36f, 0.5125f, 32),
                   standard(0x8892A6u, 0.35f, 0.8f), {0, 1.15625f, 0});
    pad->name = "LauncherPad";
    auto hand = add(*room, std::make_shared<BoxGeometry>(1.2f, 0.36f, 0.6f),
                    standard(0xE0A98Au, 0.7f, 0.0f), {0.95f, 1.2f, 0.1f});
    hand->name = "Hand";
    hand->setRotationZ(0.12f);
    auto coin = add(*room, std::make_shared<CylinderGeometry>(0.3f, 0.3f, 0.06f, 48),
                    standard(0xFFC857u, 0.35f, 0.55f), {0, 1.49f, 0});
    coin->name = "CoinRoot";
    coin->setRotationX(0.35f);
    auto phong = std::make_shared<MeshPhongMaterial>();
    phong->color = Color(0x5AC8B8u);
    phong->shininess = 64;
    phong->specular = Color(0x888888u);
    // The centre is the table top plus the radius, 0.9 + 0.45 = 1.35. The faceted solid, the ring
    // and the polished ball are seated by the same sum.
    add(*room, std::make_shared<SphereGeometry>(0.45f, 32, 16), phong, {-1.05f, 1.35f, -0.65f});
    auto flat = std::make_shared<MeshPhongMaterial>();
    flat->color = Color(0xD97CFFu);
    flat->flatShading = true;
    flat->shininess = 30;
    add(*room, std::make_shared<IcosahedronGeometry>(0.35f), flat, {1.9f, 1.25f, -0.6f});
    Mesh* ring = add(*room, std::make_shared<TorusGeometry>(0.4f, 0.06f, 12, 64),
                     standard(0xC0C8D8u, 0.3f, 0.9f), {-0.75f, 0.96f, 0.25f});
    ring->setRotationX(-kPi / 2);
    // A polished ball shows what the environment light holds: the orbs' glow.
    auto probe = add(*room, std::make_shared<SphereGeometry>(0.16f, 32, 16),
                     standard(0xF2F4F8u, 0.08f, 1.0f), {1.15f, 1.06f, 0.42f});
    // The benchmark's "asBefore" variant finds the ball by this name and uses the result directly,
    // so both must change together.
    probe->name = "EnvironmentProbe";
    auto glow = std::make_shared<MeshBasicMaterial>();
    // Given in linear light because the channels exceed 1, which a hex colour cannot express. Tone
    // mapping brings them back into the displayable range.
    glow->color = Color::linear(2.6f, 2.3f, 1.9f);
    glow->transparent = true;
    glow->opacity = 0.6f;
    // Shadows are off since this ball stands for a light source and should not darken the room.
    add(*room, std::make_shared<SphereGeometry>(0.16f, 16, 8), glow, {-2.6f, 2.9f, -2.2f}, false);
    // Moving the group hands over ownership without relocating the meshes inside it.
    scene.add(std::move(room));
}

// Every material here is unlit, so the scene needs no lights and its colours go into the map as
// they are. The prefilter benchmark uses this scene too, so changing it changes that workload.
std::unique_ptr<Scene> ReferenceRoom::environmentScene() {
    auto environment = std::make_unique<Scene>();
    auto shell = std::make_shared<MeshBasicMaterial>();
    shell->color = Color(0x141B29u);
    // The map is captured from the centre, inside the sphere, where only the back faces are in
    // view.
    shell->side = Side::Back;
    environment->add(
        std::make_unique<Mesh>(std::make_shared<SphereGeometry>(10.0f, 16, 12), shell));
    struct Orb {
        Color color;
        glm::vec3 position;
    };
    for (const Orb& orb : {Orb{Color::linear(2.6f, 2.3f, 1.9f), {-3.0f, 6.5f, 4.8f}},
                           Orb{Color::linear(0.45f, 1.5f, 1.35f), {6.0f, 3.4f, 1.2f}},
                           Orb{Color::linear(1.7f, 0.85f, 2.1f), {-4.6f, 2.3f, -5.2f}},
                           Orb{Color::linear(0.35f, 0.28f, 0.22f), {0.0f, -8.5f, 0.0f}}}) {
        auto glow = std::make_shared<MeshBasicMaterial>();
        glow->color = orb.color;
        add(*environment, std::make_shared<SphereGeometry>(1.6f, 12, 8), glow, orb.position, false);
    }
    return environment;
}

// Needs a renderer with a current GL context. The source scene is dropped on return, as only the
// filtered map is kept.
bool ReferenceRoom::addEnvironment(WebGLRenderer& renderer, int size) {
    std::unique_ptr<Scene> environment = environmentScene();
    scene.environment =
        PMREMGenerator(renderer).fromScene(*environment, 0.1f, 100.0f, glm::vec3(0.0f), size);
    scene.environmentIntensity = 0.5f;
    return scene.environment != nullptr;
}

// Apply this before the first frame. Benchmark variants then override single settings on top of
// it.
void ReferenceRoom::configure(WebGLRenderer& renderer) {
    renderer.setClearColor(Color(0x07080Du), 1.0f);
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = ShadowMapType::PCFSoft;
    renderer.toneMapping = ToneMapping::ACESFilmic;
    renderer.toneMappingExposure = 1.0f;
}

} // namespace scene3d::bench
