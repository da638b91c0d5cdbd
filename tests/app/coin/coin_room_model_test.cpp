// The generated coin room model against the coin's physics world: the
// launcher, walls and floor sit where the colliders are, and the coin rests
// on the pad exactly where the planner expects it.
#include "app/coin/coin_room_scene.h"
#include "app/coin/coin_world.h"
#include "app/platform/errors.h"

#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/math/box3.h"
#include "scene3d/scenes/scene.h"
#include "scene3d/objects/drawable.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace velmora;

// An asset that can't be opened gives an empty array, which SetUp turns into a failure before
// anything is parsed.
QByteArray roomBytes() {
    QFile file(QStringLiteral(":/") + QString::fromLatin1(coin_room::kAssetPath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The world-space bounds of a node's own mesh (children excluded).
scene3d::Box3 worldBounds(scene3d::Object3D& node) {
    // The cast is to a reference, so a node without a mesh of its own throws std::bad_cast and
    // fails the test instead of giving an empty box. The geometry's box is local; matrixWorld must
    // be up to date before it is applied.
    auto& drawable = dynamic_cast<scene3d::Drawable&>(node);
    return drawable.geometry->boundingBox().transformed(node.matrixWorld());
}

class CoinRoomModel : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use model
        // without checking it again.
        const QByteArray bytes = roomBytes();
        ASSERT_FALSE(bytes.isEmpty());
        std::string error;
        model = scene3d::GLTFLoader().parse(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                           static_cast<std::size_t>(bytes.size()), &error);
        ASSERT_TRUE(model) << error;
        // worldBounds reads matrixWorld as it finds it, so the world matrices have to be computed
        // once here, before any test measures a node.
        model->updateMatrixWorld(true);
    }
    scene3d::Object3D& node(const char* name) {
        scene3d::Object3D* found = model->getObjectByName(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Turns the collider's centre and half extents into its two corners and compares both with the
    // mesh. Checking both corners catches a wrong size as well as a wrong place. No collider
    // rotation is considered, so this suits axis-aligned boxes.
    void expectBoxMatches(const char* name, const CoinBoxCollider& collider) {
        const scene3d::Box3 box = worldBounds(node(name));
        const glm::vec3 lo = collider.position - collider.halfExtents;
        const glm::vec3 hi = collider.position + collider.halfExtents;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(box.min[axis], lo[axis], 1e-4) << name << " axis " << axis;
            EXPECT_NEAR(box.max[axis], hi[axis], 1e-4) << name << " axis " << axis;
        }
    }
    std::unique_ptr<scene3d::Group> model;
};

TEST_F(CoinRoomModel, LauncherPartsAreTheLauncherColliders) {
    // The collider order matters: 0 is the base, 1 the post, 2 the arm and 3 the pad. Reordering
    // the array breaks this test even if the shapes stay the same.
    expectBoxMatches("LauncherBase", coin::launcherColliders[0]);
    expectBoxMatches("LauncherPost", coin::launcherColliders[1]);
    expectBoxMatches("LauncherArm", coin::launcherColliders[2]);
    expectBoxMatches("LauncherPad", coin::launcherColliders[3]);
    const scene3d::Box3 pad = worldBounds(node("LauncherPad"));
    // The pad's top at 1.4125, centred on x = z = 0, is the height from which the resting coin is
    // measured in the tests below and in the stage core's tests.
    EXPECT_NEAR(pad.max.y, 1.4125f, 1e-5);
    EXPECT_NEAR(pad.center().x, 0.0f, 1e-5);
    EXPECT_NEAR(pad.center().z, 0.0f, 1e-5);
}

TEST_F(CoinRoomModel, FloorAndWallsLieOnTheRoomCollidersInnerFaces) {
    // Indices again carry meaning: 0 floor, 1 left, 2 right, 3 back, and 5 the ceiling further
    // down.
    const auto& floor = coin::roomColliders[0];
    const auto& left = coin::roomColliders[1];
    const auto& right = coin::roomColliders[2];
    const auto& back = coin::roomColliders[3];
    // The colliders have thickness, but only the face towards the room should coincide with what
    // is drawn. That is the floor's top (+y), the left wall's +x side, the right wall's -x side
    // and the back wall's +z side, hence the different signs.
    EXPECT_NEAR(worldBounds(node("Floor")).max.y, floor.position.y + floor.halfExtents.y, 1e-5);
    EXPECT_NEAR(worldBounds(node("LeftWall")).center().x, left.position.x + left.halfExtents.x, 1e-5);
    EXPECT_NEAR(worldBounds(node("RightWall")).center().x, right.position.x - right.halfExtents.x, 1e-5);
    EXPECT_NEAR(worldBounds(node("BackWall")).center().z, back.position.z + back.halfExtents.z, 1e-5);
    // Above the walls the sky backdrop reaches higher than the camera that
    // follows a coin at the ceiling (0.9 above it).
    const auto& ceiling = coin::roomColliders[5];
    // The ceiling's underside is its centre minus its half height; a coin there puts the camera
    // another 0.9 up.
    const float highestCamera = ceiling.position.y - ceiling.halfExtents.y + 0.9f;
    // The backdrop has to begin where the wall ends, or a gap or an overlap would show between
    // them.
    EXPECT_NEAR(worldBounds(node("SpaceBackdropBack")).min.y, worldBounds(node("BackWall")).max.y, 1e-4);
    EXPECT_GT(worldBounds(node("SpaceBackdropBack")).max.y, highestCamera);
    EXPECT_GT(worldBounds(node("SpaceBackdropTop")).center().y, highestCamera);
}

TEST_F(CoinRoomModel, CoinRestsOnThePadAtTheWorldsCoinSize) {
    scene3d::Object3D& coinRoot = node("CoinRoot");
    // The coin hangs below socket, thumb and hand in that order, so turning the thumb or moving
    // the hand carries the coin along.
    EXPECT_EQ(coinRoot.parent(), &node("CoinSocket"));
    EXPECT_EQ(node("CoinSocket").parent(), &node("ThumbPivot"));
    EXPECT_EQ(node("ThumbPivot").parent(), &node("Hand"));
    EXPECT_FLOAT_EQ(coinRoot.position.y, 0.08f);
    const glm::vec3 centre = coinRoot.getWorldPosition();
    EXPECT_NEAR(centre.x, 0.0f, 1e-5);
    EXPECT_NEAR(centre.z, 0.0f, 1e-5);
    // The centre lies half a thickness above the pad's top, so the coin's lower face just touches
    // the pad.
    EXPECT_NEAR(centre.y, 1.4125f + coin::thickness / 2.0f, 1e-5);

    scene3d::Box3 coin;
    // The root has no mesh box of its own to rely on here, so the coin's size is the union of its
    // direct children. worldBounds requires each of them to be drawable.
    for (const auto& part : coinRoot.children()) {
        coin.expandByBox(worldBounds(*part));
    }
    // The local variable coin doesn't get in the way: a name before :: is looked up among
    // namespaces and types, so this is still the namespace's radius.
    EXPECT_NEAR(coin.size().x, 2 * coin::radius, 1e-4);
    EXPECT_NEAR(coin.size().y, coin::thickness, 1e-4);
    // Above the launcher's rest height: a coin left here counts as on the launcher.
    EXPECT_GT(centre.y, coin::launcherRestHeight);
}

TEST_F(CoinRoomModel, TheSceneFindsEveryControlAndMarksTheBackdropShadowless) {
    CoinRoomScene room(roomBytes(), 1.6);
    EXPECT_NE(room.springCoils(), nullptr);
    EXPECT_FLOAT_EQ(room.thumbRestAngle(), 0.0f);
    scene3d::Object3D* backdrop = room.scene().getObjectByName("SpaceBackdropWindow");
    // Fatal, because the pointer is dereferenced right after.
    ASSERT_NE(backdrop, nullptr);
    EXPECT_FALSE(backdrop->castShadow);
    EXPECT_FALSE(backdrop->receiveShadow);
    EXPECT_TRUE(room.hand().castShadow);
    EXPECT_TRUE(room.coinRoot().receiveShadow);
}

// A GLB holding only the given JSON (no binary chunk).
QByteArray glbOf(const std::string& json) {
    std::string padded = json;
    // GLB chunks must be a multiple of four bytes long. Trailing spaces are legal in JSON, so they
    // fill the gap without changing its meaning.
    while (padded.size() % 4 != 0) {
        padded += ' ';
    }
    QByteArray out;
    const auto u32 = [&out](std::uint32_t v) {
        // Writes the lowest byte first, whatever the byte order of the machine running the test.
        for (int i = 0; i < 4; ++i) {
            out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    u32(0x46546C67);
    u32(2);
    // The total counts the five 32-bit words written here, 20 bytes, plus the padded text. A JSON
    // text of 21 characters is padded to 24, so this word says 44 and the next one 24.
    u32(static_cast<std::uint32_t>(20 + padded.size()));
    u32(static_cast<std::uint32_t>(padded.size()));
    u32(0x4E4F534A);
    out.append(padded.data(), static_cast<qsizetype>(padded.size()));
    return out;
}

TEST(CoinRoomSceneErrors, UnreadableModelsAndMissingControlsFailWithTheFixedTexts) {
    // Returns the StateError's text, or an empty string when the room loads. An exception of
    // another type isn't caught and fails the test.
    const auto failure = [](const QByteArray& bytes) {
        try {
            CoinRoomScene room(bytes, 1.0);
        } catch (const StateError& error) {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_EQ(failure(QByteArray("not a model")), coin_room::kLoadError);
    EXPECT_EQ(failure(QByteArray()), coin_room::kLoadError);
    // The thumb holds the coin directly, with no CoinSocket between them. SpringCoils is absent
    // too, but the next case shows that this alone is no error, so the socket is what triggers the
    // text.
    const std::string noSocket =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
        R"("nodes":[{"name":"Hand","children":[1]},{"name":"ThumbPivot","children":[2]},{"name":"CoinRoot"}]})";
    EXPECT_EQ(failure(glbOf(noSocket)), coin_room::kMissingControls);
    // Without SpringCoils the room still loads.
    const std::string noSpring =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
        R"("nodes":[{"name":"Hand","children":[1]},{"name":"ThumbPivot","children":[2]},)"
        R"({"name":"CoinSocket","children":[3]},{"name":"CoinRoot"}]})";
    // Empty means the constructor didn't throw. The room built inside the lambda is gone by now,
    // so the next line builds another one to look at.
    EXPECT_EQ(failure(glbOf(noSpring)), "");
    CoinRoomScene room(glbOf(noSpring), 1.0);
    EXPECT_EQ(room.springCoils(), nullptr);
}

} // namespace
