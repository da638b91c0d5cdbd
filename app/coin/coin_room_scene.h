#pragma once

#include <QByteArray>

#include <memory>
#include <string>

namespace scene3d {
class Group;
class Object3D;
class PerspectiveCamera;
class PointLight;
class Scene;
class WebGLRenderer;
} // namespace scene3d

namespace velmora {

namespace coin_room {
inline constexpr const char* kAssetPath = "assets/coin3d/velmora_coin_room_v14.glb";
inline constexpr const char* kLoadError = "Could not load assets/coin3d/velmora_coin_room_v14.glb";
inline constexpr const char* kMissingControls = "Coin room is missing one or more required controls";
inline constexpr unsigned kClearColor = 0x07080D;
inline constexpr unsigned kCoinLightColor = 0xFFC857;
inline constexpr float kCoinLightIntensity = 0.78f;
} // namespace coin_room

// The lit coin room: the scene with its camera and lights, the loaded model
// and the nodes the stage animates. Owns everything it points at.
class CoinRoomScene {
public:
    // Parses the model (GLB bytes); throws StateError with the fixed texts
    // when it cannot be read or lacks a required node.
    CoinRoomScene(const QByteArray& model, double aspect);
    ~CoinRoomScene();
    CoinRoomScene(const CoinRoomScene&) = delete;
    CoinRoomScene& operator=(const CoinRoomScene&) = delete;

    scene3d::Scene& scene() { return *_scene; }
    scene3d::PerspectiveCamera& camera() { return *_camera; }
    scene3d::PointLight& coinLight() { return *_coinLight; }
    scene3d::Object3D& hand() { return *_hand; }
    scene3d::Object3D& thumbPivot() { return *_thumbPivot; }
    scene3d::Object3D& coinSocket() { return *_coinSocket; }
    scene3d::Object3D& coinRoot() { return *_coinRoot; }
    // Null when the model has no spring.
    scene3d::Object3D* springCoils() { return _springCoils; }
    // The thumb's z rotation as the model has it.
    float thumbRestAngle() const { return _thumbRest; }

    // Puts the renderer in the room's settings: shadows, tone mapping, clear colour.
    static void configureRenderer(scene3d::WebGLRenderer& renderer);

    // The room's image-based light: the prefiltered glow-orb environment at
    // intensity 0.5. A renderer that cannot prefilter leaves the room lit by
    // its direct lights alone. Never throws.
    void applyCoinRoomEnvironment(scene3d::WebGLRenderer& renderer);

private:
    std::unique_ptr<scene3d::Scene> _scene;
    std::unique_ptr<scene3d::PerspectiveCamera> _camera;
    scene3d::PointLight* _coinLight = nullptr;
    scene3d::Object3D* _hand = nullptr;
    scene3d::Object3D* _thumbPivot = nullptr;
    scene3d::Object3D* _coinSocket = nullptr;
    scene3d::Object3D* _coinRoot = nullptr;
    scene3d::Object3D* _springCoils = nullptr;
    float _thumbRest = 0.0f;
};

} // namespace velmora
