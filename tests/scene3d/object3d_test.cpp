/*
 * Exercises scene nodes, cameras, lights, resource copies and colours purely on the CPU, with no
 * renderer involved. The tree tests hand a unique_ptr to `add` and keep the raw pointer it
 * returns, so the parent owns the node and the test merely borrows it. Position, rotation and
 * scale are local values; tests that read world-space results first set them and then call
 * `updateMatrixWorld` on the root of the tree. The later tests check which parts of a copy are
 * shared with its source and which are its own.
 */
#include "expect_near.h"
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/scenes/scene.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using testing::expectNear;

// Scale applies first, then rotation, then translation. The child's origin (1,0,0) is doubled to
// (2,0,0), turned a quarter to (0,2,0) and moved to (1,2,0). The local point (0,1,0) starts as
// (1,1,0) in the parent, becomes (2,2,0), then (-2,2,0), and ends at (-1,2,0).
TEST(Object3DTest, WorldTransformsComposeThroughParents) {
    Scene scene;
    Group* parent = scene.add(std::make_unique<Group>());
    parent->position = {1, 0, 0};
    parent->setRotationZ(kPi / 2);
    parent->scale = {2, 2, 2};
    Object3D* child = parent->add(std::make_unique<Object3D>());
    child->position = {1, 0, 0};
    scene.updateMatrixWorld();
    expectNear(child->getWorldPosition(), {1, 2, 0});
    expectNear(child->localToWorld({0, 1, 0}), {-1, 2, 0});
    expectNear(child->worldToLocal({1, 2, 0}), {0, 0, 0});
    expectNear(child->getWorldScale(), {2, 2, 2});
}

TEST(Object3DTest, EulerAndQuaternionStayInStep) {
    Object3D node;
    node.setRotation(0.3f, -0.7f, 1.1f);
    // All three angles lie within a quarter turn of zero, so the quaternion leads back to the same
    // triple; larger angles may come back as an equivalent but different one.
    const Euler back = Euler::fromQuaternion(node.quaternion());
    EXPECT_NEAR(back.x, 0.3f, 1e-4f);
    EXPECT_NEAR(back.y, -0.7f, 1e-4f);
    EXPECT_NEAR(back.z, 1.1f, 1e-4f);
    // Setting the quaternion has to refresh the Euler angles too: half a radian about y must read
    // back as y = 0.5 with x still zero.
    node.setQuaternion(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
    EXPECT_NEAR(node.rotation().y, 0.5f, 1e-5f);
    EXPECT_NEAR(node.rotation().x, 0.0f, 1e-5f);
}

TEST(Object3DTest, CamerasAndLightsLookAlongMinusZOtherNodesAlongPlusZ) {
    PerspectiveCamera camera;
    camera.position = {0, 0, 10};
    camera.lookAt({0, 0, 0});
    camera.updateMatrixWorld();
    expectNear(camera.getWorldDirection(), {0, 0, -1});
    Object3D node;
    // The node stands where the camera stood, but it aims its +z axis at the target, so it has to
    // make a half turn that the camera did not need. That is why column 2 of its world matrix is
    // (0,0,-1).
    node.position = {0, 0, 10};
    node.lookAt({0, 0, 0});
    node.updateMatrixWorld();
    expectNear(node.getWorldDirection(), {0, 0, -1});
    expectNear(glm::vec3(node.matrixWorld()[2]), {0, 0, -1});
    // Rolling turns the camera about its view axis only.
    camera.roll(kPi / 2);
    camera.updateMatrixWorld();
    expectNear(camera.getWorldDirection(), {0, 0, -1});
    // Column 1 is the camera's up axis. A quarter roll carries it from (0,1,0) to (-1,0,0) while
    // the view direction stays put.
    expectNear(glm::vec3(camera.matrixWorld()[1]), {-1, 0, 0});
}

TEST(Object3DTest, AddRemoveReparentAndFindByName) {
    Scene scene;
    Group* a = scene.add(std::make_unique<Group>());
    a->name = "A";
    a->position = {5, 0, 0};
    Group* b = scene.add(std::make_unique<Group>());
    b->name = "B";
    Object3D* leaf = a->add(std::make_unique<Object3D>());
    leaf->name = "Leaf";
    leaf->position = {1, 0, 0};
    // The leaf now sits at 5 + 1 = 6 on x in world space. Since b is at the origin, attaching the
    // leaf there has to rewrite its local x from 1 to 6.
    scene.updateMatrixWorld();
    EXPECT_EQ(scene.getObjectByName("Leaf"), leaf);
    EXPECT_EQ(scene.getObjectByName("Missing"), nullptr);

    EXPECT_EQ(b->attach(leaf), leaf);
    EXPECT_EQ(leaf->parent(), b);
    expectNear(leaf->getWorldPosition(), {6, 0, 0}); // attach keeps the world position
    EXPECT_EQ(a->children().size(), 0u);
    // A refused attach returns null and must leave the tree as it was; the removal below still
    // finds the leaf under b.
    EXPECT_EQ(b->attach(b), nullptr);
    EXPECT_EQ(leaf->attach(b), nullptr) << "a node cannot go under its own descendant";

    // Ownership passes to `removed`, which keeps the leaf alive so that its parent pointer can
    // still be read.
    std::unique_ptr<Object3D> removed = leaf->removeFromParent();
    EXPECT_EQ(removed.get(), leaf);
    EXPECT_EQ(leaf->parent(), nullptr);
    // The leaf has left a, so a has no children and the condition picks b.
    EXPECT_EQ(scene.remove(a->children().empty() ? b : a) != nullptr, true);
}

TEST(Object3DTest, CloneCopiesTheTreeAndSharesGeometryAndMaterials) {
    auto root = std::make_unique<Group>();
    root->name = "Root";
    auto geometry = std::make_shared<BoxGeometry>();
    auto material = std::make_shared<MeshBasicMaterial>();
    Mesh* mesh = root->add(std::make_unique<Mesh>(geometry, material));
    mesh->name = "Box";
    mesh->castShadow = true;
    mesh->position = {1, 2, 3};
    mesh->userData["face"] = 6.0;
    auto copy = root->clone();
    // The cast also proves that the clone kept the derived type and did not shrink to a plain
    // node. The assertion stops the test before a null pointer is used.
    auto* copiedMesh = dynamic_cast<Mesh*>(copy->getObjectByName("Box"));
    ASSERT_NE(copiedMesh, nullptr);
    EXPECT_NE(copiedMesh, mesh);
    EXPECT_EQ(copiedMesh->geometry, geometry);
    EXPECT_EQ(copiedMesh->materials.front(), material);
    EXPECT_TRUE(copiedMesh->castShadow);
    EXPECT_EQ(copiedMesh->position, glm::vec3(1, 2, 3));
    EXPECT_EQ(std::get<double>(copiedMesh->userData.at("face")), 6.0);
    copiedMesh->position.x = 9;
    EXPECT_EQ(mesh->position.x, 1) << "transforms are the copy's own";
}

TEST(Object3DTest, DirectionalLightPointsAtItsTarget) {
    Scene scene;
    // The light does not aim along its own rotation: the direction is the unit vector from its
    // position to the target, here (10,0,0) shortened to (1,0,0). The target is a scene node too,
    // so one update covers both.
    auto* light = scene.add(std::make_unique<DirectionalLight>());
    light->position = {0, 10, 0};
    Object3D* aim = scene.add(std::make_unique<Object3D>());
    aim->position = {10, 10, 0};
    light->setTarget(aim);
    scene.updateMatrixWorld();
    expectNear(light->direction(), {1, 0, 0});
}

// What a model copy with fresh identities is made of: geometry, material and
// texture copies that stand apart from their sources.
TEST(Object3DTest, GeometryTextureAndMaterialCopiesHaveTheirOwnIdentity) {
    auto geometry = std::make_shared<BoxGeometry>(1, 2, 3);
    const auto geometryCopy = geometry->clone();
    EXPECT_NE(geometryCopy->id(), geometry->id());
    EXPECT_EQ(geometryCopy->elementCount(), geometry->elementCount());
    EXPECT_EQ(geometryCopy->groups.size(), 6u);
    geometryCopy->translate(5, 0, 0);
    // A box of width 1 reaches x = 0.5. Had the two shared positions, moving the copy by 5 would
    // have put this at 5.5.
    EXPECT_FLOAT_EQ(geometry->boundingBox().max.x, 0.5f) << "positions are the copy's own";

    auto texture = Texture::fromRgba(1, 1, {1, 2, 3, 4});
    texture->wrapS = Wrapping::Repeat;
    const auto textureCopy = texture->clone();
    EXPECT_NE(textureCopy->id(), texture->id());
    EXPECT_EQ(textureCopy->data(), texture->data());
    EXPECT_EQ(textureCopy->wrapS, Wrapping::Repeat);
    EXPECT_GT(textureCopy->version(), texture->version()) << "marked for upload";

    auto material = std::make_shared<MeshBasicMaterial>();
    material->map = texture;
    auto materialCopy = std::static_pointer_cast<MeshBasicMaterial>(material->clone());
    EXPECT_NE(materialCopy->id(), material->id());
    EXPECT_EQ(materialCopy->map, texture) << "a material copy shares its textures";
}

TEST(ColorTest, HexIsSrgbAndRoundTrips) {
    const Color c(0x336699u);
    // 0x33 is 51 / 255 = 0.2 in sRGB, which decodes to about 0.0331. Components are stored linear
    // and encoded again by `hex`; 0 and 1 are the same in both forms, so linear red gives exactly
    // 0xFF0000.
    EXPECT_NEAR(c.r, 0.0331f, 1e-3f);
    EXPECT_EQ(c.hex(), 0x336699u);
    EXPECT_EQ(Color::linear(1, 0, 0).hex(), 0xFF0000u);
}

} // namespace
} // namespace scene3d
