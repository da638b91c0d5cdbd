#include "coin_room.h"

#include "glb_writer.h"
#include "mesh_builder.h"

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

// The coin world's numbers (floor top at y = 0, the launcher at rest, the
// coin); the model test checks them against the physics.
constexpr float kRoomHalfWidth = 3.4f;
constexpr float kRoomBackZ = -2.9f;
constexpr float kWallHeight = 5.6f;
// Above the ceiling collider's underside (9.42) by more than the tracking
// camera's 0.9 over the coin, so the camera never rises out of the sky.
constexpr float kSkyTop = 10.8f;
constexpr float kPadTop = 1.4125f;
constexpr float kCoinRadius = 0.47f;
constexpr float kCoinThickness = 0.168f;
// Where the launcher's arm turns, on top of the post.
constexpr float kPivotX = 1.55f;
constexpr float kPivotY = 1.3275f;
// The coin root sits 0.08 above its socket.
constexpr float kCoinInSocket = 0.08f;

std::array<float, 4> linear(unsigned rgb, float alpha = 1.0f) {
    const auto channel = [](unsigned v) {
        const float c = static_cast<float>(v) / 255.0f;
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return {channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF), alpha};
}

std::array<float, 4> aboutY(float angle) { return {0, std::sin(angle / 2), 0, std::cos(angle / 2)}; }
std::array<float, 4> aboutZ(float angle) { return {0, 0, std::sin(angle / 2), std::cos(angle / 2)}; }

GlbMaterial surface(const char* name, std::array<float, 4> color, float metallic, float roughness,
                    std::optional<int> image = std::nullopt) {
    GlbMaterial material;
    material.name = name;
    material.baseColor = color;
    material.metallic = metallic;
    material.roughness = roughness;
    material.baseColorImage = image;
    return material;
}

GlbNode meshNode(const char* name, std::array<float, 3> at, MeshData mesh, int material,
                 std::array<float, 4> rotation = {0, 0, 0, 1}) {
    GlbNode node;
    node.name = name;
    node.translation = at;
    node.rotation = rotation;
    node.primitives.push_back(GlbPrimitive{std::move(mesh), material});
    return node;
}

GlbNode group(const char* name, std::array<float, 3> at, std::vector<int> children) {
    GlbNode node;
    node.name = name;
    node.translation = at;
    node.children = std::move(children);
    return node;
}

// A rounded rod along y: an open cylinder with a ball at each end.
MeshData capsule(float radius, float length) {
    MeshData mesh = cylinderSide(radius, length, 14);
    mesh.append(sphereMesh(radius, 14, 8), 0, length / 2, 0);
    mesh.append(sphereMesh(radius, 14, 8), 0, -length / 2, 0);
    return mesh;
}

} // namespace

QByteArray buildCoinRoomGlb(const QByteArray& headsPng, const QByteArray& tailsPng,
                            const QByteArray& starfieldPng) {
    GlbWriter w;
    const int headsImage = w.addImage(headsPng);
    const int tailsImage = w.addImage(tailsPng);
    const int starsImage = w.addImage(starfieldPng);

    const int floorMat = w.addMaterial(surface("Floor", linear(0x4A3226), 0.0f, 0.85f));
    const int wallMat = w.addMaterial(surface("Wall", linear(0x262A44), 0.0f, 0.95f));
    const int rugMat = w.addMaterial(surface("Rug", linear(0x45327E), 0.0f, 1.0f));
    const int frameMat = w.addMaterial(surface("WindowFrame", linear(0x14161F), 0.2f, 0.6f));
    GlbMaterial starfield = surface("Starfield", {1, 1, 1, 1}, 0.0f, 1.0f, starsImage);
    starfield.unlit = true;
    const int starsMat = w.addMaterial(std::move(starfield));
    const int woodMat = w.addMaterial(surface("LauncherWood", linear(0xB07A48), 0.0f, 0.7f));
    const int armMat = w.addMaterial(surface("LauncherArm", linear(0xC9CED8), 0.3f, 0.45f));
    const int padMat = w.addMaterial(surface("LauncherPad", linear(0xFF5A7A), 0.0f, 0.6f));
    const int springMat = w.addMaterial(surface("Spring", linear(0xD8DCE6), 0.5f, 0.35f));
    const int skinMat = w.addMaterial(surface("Skin", linear(0xE2A47F), 0.0f, 0.75f));
    const int sleeveMat = w.addMaterial(surface("Sleeve", linear(0x3A6FD8), 0.0f, 0.8f));
    const int rimMat = w.addMaterial(surface("CoinRim", linear(0xE8B04A), 0.6f, 0.35f));
    const int headsMat = w.addMaterial(surface("CoinHeads", {1, 1, 1, 1}, 0.4f, 0.45f, headsImage));
    const int tailsMat = w.addMaterial(surface("CoinTails", {1, 1, 1, 1}, 0.4f, 0.45f, tailsImage));

    // The room: floor top at 0, the side and back walls on the colliders' inner faces.
    const float roomDepth = -kRoomBackZ * 2;
    const int floorNode = w.addNode(
        meshNode("Floor", {0, -0.08f, 0}, boxMesh(kRoomHalfWidth * 2, 0.16f, roomDepth), floorMat));
    const int rug = w.addNode(meshNode("Rug", {0, 0.003f, 0.2f}, discMesh(2.1f, 0, 40, true), rugMat));
    const int back = w.addNode(meshNode("BackWall", {0, kWallHeight / 2, kRoomBackZ},
                                        quadMesh(kRoomHalfWidth * 2, kWallHeight), wallMat));
    const float quarter = std::numbers::pi_v<float> / 2;
    const int left = w.addNode(meshNode("LeftWall", {-kRoomHalfWidth, kWallHeight / 2, 0},
                                        quadMesh(roomDepth, kWallHeight), wallMat, aboutY(quarter)));
    const int right = w.addNode(meshNode("RightWall", {kRoomHalfWidth, kWallHeight / 2, 0},
                                         quadMesh(roomDepth, kWallHeight), wallMat, aboutY(-quarter)));
    const int frame = w.addNode(meshNode("WindowFrame", {-0.7f, 3.35f, kRoomBackZ + 0.03f},
                                         boxMesh(3.5f, 1.9f, 0.06f), frameMat));
    const int stars = w.addNode(meshNode("SpaceBackdropWindow", {-0.7f, 3.35f, kRoomBackZ + 0.07f},
                                         quadMesh(3.2f, 1.6f), starsMat));
    // Above the walls the room is open to a starry sky, so a high flight never
    // shows the void. It casts no shadow: the key light shines in over the walls.
    const float skyHeight = kSkyTop - kWallHeight;
    const float skyMid = kWallHeight + skyHeight / 2;
    const int skyBack = w.addNode(meshNode("SpaceBackdropBack", {0, skyMid, kRoomBackZ},
                                           quadMesh(kRoomHalfWidth * 2, skyHeight), starsMat));
    const int skyLeft = w.addNode(meshNode("SpaceBackdropLeft", {-kRoomHalfWidth, skyMid, 0},
                                           quadMesh(roomDepth, skyHeight), starsMat, aboutY(quarter)));
    const int skyRight = w.addNode(meshNode("SpaceBackdropRight", {kRoomHalfWidth, skyMid, 0},
                                            quadMesh(roomDepth, skyHeight), starsMat, aboutY(-quarter)));
    const int skyTop = w.addNode(meshNode("SpaceBackdropTop", {0, kSkyTop, 0}, quadMesh(kRoomHalfWidth * 2, roomDepth),
                                          starsMat, {std::sin(quarter / 2), 0, 0, std::cos(quarter / 2)}));
    const int room = w.addNode(group("Room", {0, 0, 0},
                                     {floorNode, rug, back, left, right, frame, stars, skyBack, skyLeft, skyRight, skyTop}));

    // The coin: heads faces its own +y.
    GlbNode coin;
    coin.name = "CoinRoot";
    coin.translation = {0, kCoinInSocket, 0};
    coin.primitives.push_back({cylinderSide(kCoinRadius, kCoinThickness, 48), rimMat});
    coin.primitives.push_back({discMesh(kCoinRadius, kCoinThickness / 2, 48, true), headsMat});
    coin.primitives.push_back({discMesh(kCoinRadius, -kCoinThickness / 2, 48, false), tailsMat});
    const int coinRoot = w.addNode(std::move(coin));
    // At rest the coin's underside lies on the pad's top.
    const float socketY = kPadTop + kCoinThickness / 2 - kCoinInSocket - kPivotY;
    const int socket = w.addNode(group("CoinSocket", {-kPivotX, socketY, 0}, {coinRoot}));

    // The arm and pad turn with the thumb about the top of the post.
    const int arm = w.addNode(meshNode("LauncherArm", {0.75f - kPivotX, 1.3275f - kPivotY, 0},
                                       boxMesh(1.75f, 0.055f, 0.5f), armMat));
    const int pad = w.addNode(meshNode("LauncherPad", {0.0f - kPivotX, 1.37625f - kPivotY, 0},
                                       boxMesh(0.72f, 0.0725f, 0.72f), padMat));
    const int thumb = w.addNode(meshNode("Thumb", {0.02f, 0.13f, 0.05f}, capsule(0.095f, 0.34f), skinMat,
                                         aboutZ(quarter)));
    const int pivot = w.addNode(group("ThumbPivot", {kPivotX, kPivotY, 0}, {arm, pad, thumb, socket}));

    const int base = w.addNode(meshNode("LauncherBase", {0.85f, 0.07f, 0}, boxMesh(1.9f, 0.14f, 1.0f), woodMat));
    const int post = w.addNode(meshNode("LauncherPost", {1.55f, 0.7f, 0}, boxMesh(0.44f, 1.12f, 0.44f), woodMat));
    // The spring stands on the base plank and reaches the arm's underside.
    const int spring = w.addNode(meshNode("SpringCoils", {0.42f, 0.14f, 0},
                                          helixMesh(0.13f, 0.026f, 1.16f, 7, 14, 6), springMat));

    // The hand grips the post from the right, the thumb on the arm.
    const int palm = w.addNode(meshNode("Palm", {2.0f, 0.78f, 0}, boxMesh(0.34f, 0.86f, 0.62f), skinMat));
    std::vector<int> handParts{base, post, spring, pivot, palm};
    for (int i = 0; i < 4; ++i) {
        const float y = 0.42f + 0.17f * static_cast<float>(i);
        const char* names[] = {"FingerLittle", "FingerRing", "FingerMiddle", "FingerIndex"};
        handParts.push_back(w.addNode(meshNode(names[i], {1.6f, y, 0.3f}, capsule(0.068f, 0.56f - 0.03f * static_cast<float>(i % 2)),
                                               skinMat, aboutZ(quarter))));
    }
    handParts.push_back(w.addNode(meshNode("Sleeve", {3.1f, 0.78f, 0}, cylinderSide(0.34f, 1.9f, 20),
                                           sleeveMat, aboutZ(quarter))));
    const int hand = w.addNode(group("Hand", {0, 0, 0}, handParts));

    const int root = w.addNode(group("VelmoraCoinRoom", {0, 0, 0}, {room, hand}));
    w.setRootNodes({root});
    w.setSceneName("CoinRoom");
    return w.write();
}

} // namespace assetgen
