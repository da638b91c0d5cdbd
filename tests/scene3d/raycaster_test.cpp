/*
 * Casts rays from a camera at z = 10 into small scenes and checks which meshes are hit, in what
 * order and at what distance. A ray is set from screen coordinates that run from -1 to 1 with zero
 * at the centre, then tested against the whole scene. No frame is drawn, so the tests refresh
 * world matrices themselves after placing the camera or a mesh.
 */
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/core/raycaster.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/scenes/scene.h"

#include <gtest/gtest.h>

namespace scene3d {
namespace {

class RaycasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera.position = {0, 0, 10};
        camera.lookAt({0, 0, 0});
        camera.updateMatrixWorld();
    }
    // The scene owns the box; the returned pointer is for comparing with hits and changing flags.
    Mesh* addBox(float x, float z) {
        auto mesh = std::make_unique<Mesh>(std::make_shared<BoxGeometry>(1, 1, 1),
                                           std::make_shared<MeshBasicMaterial>());
        mesh->position = {x, 0, z};
        Mesh* raw = scene.add(std::move(mesh));
        scene.updateMatrixWorld();
        return raw;
    }
    Scene scene;
    PerspectiveCamera camera{50, 1, 0.1f, 100};
    Raycaster raycaster;
};

TEST_F(RaycasterTest, HitsFromTheScreenCentreAreSortedNearestFirst) {
    // The farther box is added first, so insertion order cannot pass for sorting. The front faces
    // lie at z = 2.5 and z = -2.5; from z = 10 the nearer is 7.5 away. Counting back faces as well
    // would give four hits.
    Mesh* far = addBox(0, -3);
    Mesh* near = addBox(0, 2);
    // Just off the centre, so the ray does not run along a face's diagonal.
    raycaster.setFromCamera({0.01f, 0.02f}, camera);
    const auto hits = raycaster.intersectObject(scene);
    ASSERT_EQ(hits.size(), 2u) << "front faces only";
    EXPECT_EQ(hits[0].object, near);
    EXPECT_NEAR(hits[0].distance, 7.5f, 1e-2f);
    EXPECT_NEAR(hits[0].point.z, 2.5f, 1e-4f);
    EXPECT_NEAR(hits[0].face.normal.z, 1.0f, 1e-4f);
    EXPECT_EQ(hits[1].object, far);
}

TEST_F(RaycasterTest, OffCentrePointsAndHiddenOrFarObjectsMiss) {
    Mesh* box = addBox(0, 0);
    // At the front face, 9.5 units away, this ray is about 0.9 * tan(25°) * 9.5 = 4 units off
    // centre, far outside the box's half width of 0.5.
    raycaster.setFromCamera({0.9f, 0.9f}, camera);
    EXPECT_TRUE(raycaster.intersectObject(scene).empty());
    raycaster.setFromCamera({0, 0}, camera);
    box->visible = false;
    EXPECT_TRUE(raycaster.intersectObject(scene).empty());
    // Made visible again so that the range alone explains the next miss: the face is 9.5 away and
    // the ray ends at 5.
    box->visible = true;
    raycaster.far = 5.0f;
    EXPECT_TRUE(raycaster.intersectObject(scene).empty());
}

TEST_F(RaycasterTest, BackFacesCountOnlyForDoubleSidedMaterials) {
    auto plane = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(2, 2),
                                        std::make_shared<MeshBasicMaterial>());
    plane->setRotationY(3.14159265f); // facing away
    Mesh* raw = scene.add(std::move(plane));
    scene.updateMatrixWorld();
    raycaster.setFromCamera({0.01f, 0.02f}, camera);
    EXPECT_TRUE(raycaster.intersectObject(scene).empty());
    // The same ray now meets the same plane; nothing but the material's side has changed.
    raw->material()->side = Side::Double;
    EXPECT_EQ(raycaster.intersectObject(scene).size(), 1u);
}

} // namespace
} // namespace scene3d
