/*
 * Builds the room in which the coin is drawn: camera, lights and the parsed model, with pointers
 * kept to the nodes that are animated. The constructor does the work that needs no renderer and
 * throws if the model is unusable, so a constructed room has its required nodes.
 * configureRenderer() and applyCoinRoomEnvironment() do the part that needs a renderer, the latter
 * adding reflections to the finished scene.
 */
#include "app/coin/coin_room_scene.h"

#include "app/coin/coin_camera_rig.h"
#include "app/platform/errors.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/extras/pmrem_generator.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/hemisphere_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <string_view>

namespace velmora {

using namespace scene3d;

CoinRoomScene::CoinRoomScene(const QByteArray& model, double aspect)
    : _scene(std::make_unique<Scene>()) {
    const CoinFraming framing = coin_camera::framingFor(aspect);
    // An aspect of zero or less, as from a view without a size yet, falls back to a square
    // picture.
    _camera = std::make_unique<PerspectiveCamera>(34.0f, static_cast<float>(aspect > 0 ? aspect : 1.0),
                                                  0.1f, 80.0f);
    _camera->position = {static_cast<float>(framing.cameraX), static_cast<float>(coin_camera::kRestHeight),
                         static_cast<float>(framing.distance)};
    // Comes after the position is set, because the direction is worked out from where the camera
    // stands.
    _camera->lookAt(coin_camera::kLookStart);

    _scene->add(std::make_unique<AmbientLight>(Color(0xFFFFFFu), 0.3f));
    _scene->add(std::make_unique<HemisphereLight>(Color(0x9DB4E6u), Color(0x241A14u), 0.55f));
    auto key = std::make_unique<DirectionalLight>(Color(0xFFF4DFu), 1.18f);
    key->position = {-3.5f, 7.5f, 5.5f};
    key->castShadow = true;
    key->shadow.mapSize = {1024, 1024};
    // These bounds form the box in which shadows are drawn. A wider box spreads the same 1024 by
    // 1024 map over more space and makes shadows coarser.
    key->shadow.camera.left = -6;
    key->shadow.camera.right = 6;
    key->shadow.camera.top = 9;
    key->shadow.camera.bottom = -2;
    key->shadow.camera.near = 1;
    key->shadow.camera.far = 24;
    // A small negative bias keeps lit surfaces from shadowing themselves in stripes.
    key->shadow.bias = -0.0005f;
    // The projection is computed from the bounds above, so it must be refreshed after they change.
    key->shadow.updateCamera();
    _scene->add(std::move(key));
    auto fill = std::make_unique<DirectionalLight>(Color(0x76DCCAu), 0.58f);
    fill->position = {5.2f, 3.0f, 1.0f};
    _scene->add(std::move(fill));
    auto rim = std::make_unique<DirectionalLight>(Color(0xD97CFFu), 0.46f);
    rim->position = {-4.0f, 2.0f, -4.5f};
    _scene->add(std::move(rim));
    // The scene takes ownership; the returned plain pointer stays usable as long as the light
    // remains in the scene.
    _coinLight = _scene->add(std::make_unique<PointLight>(Color(coin_room::kCoinLightColor),
                                                          coin_room::kCoinLightIntensity, 6.5f));
    _coinLight->position = {0.35f, 2.9f, 1.1f};

    std::string reason;
    auto loaded = GLTFLoader().parse(reinterpret_cast<const std::uint8_t*>(model.constData()),
                                     static_cast<std::size_t>(model.size()), &reason);
    // The parser's own reason is not passed on; callers get the fixed text.
    if (!loaded) {
        throw StateError(coin_room::kLoadError);
    }
    loaded->traverse([](Object3D& node) {
        // Lets later changes to a node's position or rotation reach its matrix by themselves.
        node.matrixAutoUpdate = true;
        // Matches any name containing this text. The backdrop is kept out of shadows in both
        // directions, so it neither darkens the room nor catches the coin's shadow.
        const bool backdrop = node.name.find("SpaceBackdrop") != std::string::npos;
        node.castShadow = !backdrop;
        node.receiveShadow = !backdrop;
    });
    // Ownership moves to the scene here, so the nodes looked up below live as long as the scene
    // does.
    Object3D* model3d = _scene->add(std::move(loaded));
    _hand = model3d->getObjectByName("Hand");
    _thumbPivot = model3d->getObjectByName("ThumbPivot");
    _coinSocket = model3d->getObjectByName("CoinSocket");
    _coinRoot = model3d->getObjectByName("CoinRoot");
    _springCoils = model3d->getObjectByName("SpringCoils");
    // The spring is left out of this test because it is optional; code that uses springCoils()
    // must check for null.
    if (!_hand || !_thumbPivot || !_coinSocket || !_coinRoot) {
        throw StateError(coin_room::kMissingControls);
    }
    // Read before anything is animated, so it is the model's own angle, to which the launcher's
    // relative thumb angles can be added.
    _thumbRest = _thumbPivot->rotation().z;
    _coinRoot->position = {0.0f, 0.08f, 0.0f};
    // Brings world matrices up to date at once, so world positions can be read before the first
    // frame is drawn.
    _scene->updateMatrixWorld(true);
}

// Defined here because the header only forward-declares the scene types, and unique_ptr needs the
// complete types to delete them.
CoinRoomScene::~CoinRoomScene() = default;

void CoinRoomScene::configureRenderer(WebGLRenderer& renderer) {
    renderer.setClearColor(Color(coin_room::kClearColor), 1.0f);
    renderer.shadowMap.enabled = true;
    renderer.shadowMap.type = ShadowMapType::PCFSoft;
    renderer.toneMapping = ToneMapping::ACESFilmic;
    renderer.toneMappingExposure = 1.0f;
}

void CoinRoomScene::applyCoinRoomEnvironment(WebGLRenderer& renderer) {
    // Four glowing orbs inside a dark shell, prefiltered once: what the coin's
    // metal reflects. Without half floats the room keeps its direct lights only.
    scene3d::Scene environment;
    auto shell = std::make_shared<scene3d::MeshBasicMaterial>();
    shell->color = scene3d::Color(0x141B29u);
    // The room is viewed from inside the sphere, so its inner faces are the ones to draw.
    shell->side = scene3d::Side::Back;
    environment.add(std::make_unique<scene3d::Mesh>(
        std::make_shared<scene3d::SphereGeometry>(10.0f, 16, 12), shell));
    struct Orb {
        scene3d::Color color;
        glm::vec3 position;
    };
    // Linear colours may exceed 1, as 2.6 does here, which makes an orb brighter than plain white
    // and gives the metal strong highlights.
    for (const Orb& orb : {Orb{scene3d::Color::linear(2.6f, 2.3f, 1.9f), {-3.0f, 6.5f, 4.8f}},
                           Orb{scene3d::Color::linear(0.45f, 1.5f, 1.35f), {6.0f, 3.4f, 1.2f}},
                           Orb{scene3d::Color::linear(1.7f, 0.85f, 2.1f), {-4.6f, 2.3f, -5.2f}},
                           Orb{scene3d::Color::linear(0.35f, 0.28f, 0.22f), {0.0f, -8.5f, 0.0f}}}) {
        auto glow = std::make_shared<scene3d::MeshBasicMaterial>();
        glow->color = orb.color;
        auto mesh = std::make_unique<scene3d::Mesh>(
            std::make_shared<scene3d::SphereGeometry>(1.6f, 12, 8), glow);
        mesh->position = orb.position;
        environment.add(std::move(mesh));
    }
    std::shared_ptr<scene3d::Texture> map = scene3d::PMREMGenerator(renderer).fromScene(environment);
    // Returning here leaves the scene's environment unset.
    if (map == nullptr) {
        return;
    }
    // The scene shares ownership of the map, which therefore outlives the temporary orb scene
    // destroyed at the end of this function.
    _scene->environment = std::move(map);
    _scene->environmentIntensity = 0.5f;
}

} // namespace velmora
