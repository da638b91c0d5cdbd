#include "scene3d/animation/animation_mixer.h"
#include "scene3d/animation/property_binding.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/objects/bone.h"
#include "scene3d/objects/skinned_mesh.h"

#include "glb_writer.h"

#include <tiny_gltf.h>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

namespace scene3d {
namespace {

// What to break in the written model.
struct Faults {
    int jointOffset = 0;        // added to the tip's joint index
    int inverseMatrixCount = 2; // inverse bind matrices written
    int rotationValues = 8;     // floats in the tip's rotation output
    std::string interpolation = "LINEAR";
};

// Writes the two-bone bar as a GLB: "Armature" holds joint "Base" (with child
// joint "Tip" at y = 1) and the skinned mesh "Bar" (bottom rows on Base, the
// top row on Tip, joints as unsigned bytes). Animation "bend": Tip turns a
// quarter about -z over 1 s (linear), Base jumps to z = -3 at 0.5 s (step),
// Armature scales 1 -> 2 over 2 s (cubic spline, flat tangents).
std::vector<std::uint8_t> makeSkinnedModel(const Faults& faults = {}) {
    testing::GlbWriter glb;
    tinygltf::Model& model = glb.model;
    auto accessor = [&glb](const void* data, std::size_t bytes, int componentType,
                           std::size_t count, int type) {
        return glb.accessor(data, bytes, componentType, count, type);
    };
    auto floats = [&glb](const std::vector<float>& v, int type, int components) {
        return glb.floats(v, type, components);
    };

    BoxGeometry box(0.2f, 2.0f, 0.2f, 1, 2, 1);
    box.translate(0.0f, 1.0f, 0.0f);
    const auto& positions = box.attribute("position")->array;
    std::vector<std::uint8_t> joints;
    std::vector<float> weights;
    for (std::size_t i = 1; i < positions.size(); i += 3) {
        const bool top = positions[i] > 1.5f;
        joints.insert(joints.end(),
                      {static_cast<std::uint8_t>(top ? 1 + faults.jointOffset : 0), 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
    }
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = floats(positions, TINYGLTF_TYPE_VEC3, 3);
    model.accessors.back().minValues = {-0.1, 0.0, -0.1};
    model.accessors.back().maxValues = {0.1, 2.0, 0.1};
    primitive.attributes["NORMAL"] = floats(box.attribute("normal")->array, TINYGLTF_TYPE_VEC3, 3);
    primitive.attributes["JOINTS_0"] =
        accessor(joints.data(), joints.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                 joints.size() / 4, TINYGLTF_TYPE_VEC4);
    primitive.attributes["WEIGHTS_0"] = floats(weights, TINYGLTF_TYPE_VEC4, 4);
    const auto& index = *box.index();
    primitive.indices =
        accessor(index.data(), index.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, index.size(),
                 TINYGLTF_TYPE_SCALAR);
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = "BarMesh";
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);

    tinygltf::Node armature, base, tip, bar;
    armature.name = "Armature";
    armature.children = {1, 3};
    base.name = "Base";
    base.children = {2};
    tip.name = "Tip";
    tip.translation = {0.0, 1.0, 0.0};
    bar.name = "Bar";
    bar.mesh = 0;
    bar.skin = 0;
    model.nodes = {armature, base, tip, bar};

    tinygltf::Skin skin;
    skin.joints = {1, 2};
    std::vector<float> inverses;
    for (int i = 0; i < faults.inverseMatrixCount; ++i) {
        const glm::mat4 m = glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, i, 0)));
        inverses.insert(inverses.end(), &m[0][0], &m[0][0] + 16);
    }
    skin.inverseBindMatrices = floats(inverses, TINYGLTF_TYPE_MAT4, 16);
    model.skins.push_back(skin);

    const glm::quat bent = glm::angleAxis(-std::numbers::pi_v<float> / 2, glm::vec3(0, 0, 1));
    std::vector<float> rotation{0, 0, 0, 1, bent.x, bent.y, bent.z, bent.w};
    rotation.resize(static_cast<std::size_t>(faults.rotationValues), 0.0f);
    tinygltf::Animation animation;
    animation.name = "bend";
    auto channel = [&](int node, const char* path, std::vector<float> times,
                       const std::vector<float>& values, int type, int components,
                       std::string interpolation) {
        tinygltf::AnimationSampler sampler;
        sampler.input = floats(times, TINYGLTF_TYPE_SCALAR, 1);
        sampler.output = floats(values, type, components);
        sampler.interpolation = std::move(interpolation);
        animation.samplers.push_back(sampler);
        tinygltf::AnimationChannel c;
        c.sampler = static_cast<int>(animation.samplers.size() - 1);
        c.target_node = node;
        c.target_path = path;
        animation.channels.push_back(c);
    };
    channel(2, "rotation", {0, 1}, rotation, TINYGLTF_TYPE_VEC4, 4, faults.interpolation);
    channel(1, "translation", {0, 0.5f}, {0, 0, 0, 0, 0, -3}, TINYGLTF_TYPE_VEC3, 3, "STEP");
    channel(0, "scale", {0, 2}, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0},
            TINYGLTF_TYPE_VEC3, 3, "CUBICSPLINE");
    model.animations.push_back(animation);

    return glb.write({0});
}

int topVertex(const SkinnedMesh& mesh) {
    const BufferAttribute& positions = *mesh.geometry->attribute("position");
    for (int i = 0; i < positions.count(); ++i) {
        if (positions.get(i, 1) > 1.5f && positions.get(i, 0) > 0.0f &&
            positions.get(i, 2) > 0.0f) {
            return i;
        }
    }
    return -1;
}

TEST(GLTFSkinTest, JointsBecomeBonesAndTheMeshIsBoundToThem) {
    const std::vector<std::uint8_t> bytes = makeSkinnedModel();
    std::string error;
    std::optional<GLTF> model = GLTFLoader().parseGltf(bytes.data(), bytes.size(), &error);
    ASSERT_TRUE(model) << error;
    auto* bar = dynamic_cast<SkinnedMesh*>(model->scene->getObjectByName("Bar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->skeleton, nullptr);
    ASSERT_EQ(bar->skeleton->bones.size(), 2u);
    EXPECT_EQ(bar->skeleton->bones[1], model->scene->getObjectByName("Tip"));
    EXPECT_EQ(bar->skeleton->bones[0]->type(), ObjectType::Bone);
    EXPECT_EQ(model->scene->getObjectByName("Armature")->type(), ObjectType::Group);
    EXPECT_EQ(bar->bindMatrix(), glm::mat4(1.0f));
    EXPECT_FLOAT_EQ(bar->skeleton->boneInverses[1][3][1], -1.0f);
    EXPECT_EQ(bar->geometry->attribute("skinIndex")->itemSize, 4);
    EXPECT_FLOAT_EQ(bar->geometry->attribute("skinIndex")->get(topVertex(*bar), 0), 1.0f);
}

TEST(GLTFSkinTest, AnimationsPlayOnTheLoadedSceneAndOnACopy) {
    const std::vector<std::uint8_t> bytes = makeSkinnedModel();
    std::optional<GLTF> model = GLTFLoader().parseGltf(bytes.data(), bytes.size());
    ASSERT_TRUE(model);
    ASSERT_EQ(model->animations.size(), 1u);
    const auto& clip = model->animations.front();
    EXPECT_EQ(clip->name, "bend");
    EXPECT_FLOAT_EQ(clip->duration, 2.0f);
    ASSERT_EQ(clip->tracks.size(), 3u);
    EXPECT_EQ(clip->tracks[0].name, "Tip.quaternion");
    EXPECT_EQ(clip->tracks[0].kind(), TrackKind::Quaternion);
    EXPECT_EQ(clip->tracks[1].name, "Base.position");
    EXPECT_EQ(clip->tracks[1].interpolation(), Interpolation::Discrete);
    EXPECT_EQ(clip->tracks[2].name, "Armature.scale");
    EXPECT_EQ(clip->tracks[2].interpolation(), Interpolation::CubicSpline);

    std::unique_ptr<Object3D> copy = model->scene->clone();
    AnimationMixer mixer(*copy);
    mixer.clipAction(clip)->play();
    mixer.update(1.0);
    copy->updateMatrixWorld();
    auto* bar = static_cast<SkinnedMesh*>(copy->getObjectByName("Bar"));
    const int top = topVertex(*bar);
    ASSERT_GE(top, 0);
    // Armature scale at 1 s: 1 + smoothstep(0.5) = 1.5. Tip bent, Base stepped to z = -3.
    const glm::vec3 local = bar->applyBoneTransform(top, {0.1f, 2.0f, 0.1f});
    const glm::vec3 world = glm::vec3(bar->matrixWorld() * glm::vec4(local, 1.0f));
    EXPECT_NEAR(world.x, 1.5f * 1.0f, 1e-3f);
    EXPECT_NEAR(world.y, 1.5f * 0.9f, 1e-3f);
    EXPECT_NEAR(world.z, 1.5f * (-3.0f + 0.1f), 1e-3f);
    // The loaded scene itself did not move.
    model->scene->updateMatrixWorld();
    auto* source = static_cast<SkinnedMesh*>(model->scene->getObjectByName("Bar"));
    const glm::vec3 still = source->applyBoneTransform(top, {0.1f, 2.0f, 0.1f});
    EXPECT_NEAR(still.y, 2.0f, 1e-4f);
}

struct BadSkin {
    const char* name;
    Faults faults;
};

class GLTFSkinRefusalTest : public ::testing::TestWithParam<BadSkin> {};

TEST_P(GLTFSkinRefusalTest, FailsWithAReason) {
    const std::vector<std::uint8_t> bytes = makeSkinnedModel(GetParam().faults);
    std::string error;
    EXPECT_FALSE(GLTFLoader().parseGltf(bytes.data(), bytes.size(), &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, GLTFSkinRefusalTest,
    ::testing::Values(BadSkin{"jointPastTheSkin", {.jointOffset = 5}},
                      BadSkin{"tooFewInverseBindMatrices", {.inverseMatrixCount = 1}},
                      BadSkin{"keysWithoutValues", {.rotationValues = 4}},
                      BadSkin{"unknownInterpolation", {.interpolation = "BEZIER"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GLTFSkinTest, AnimatedNodesWithoutAUniqueNameGetOne) {
    const std::vector<std::uint8_t> bytes = makeSkinnedModel();
    // Rename "Base" to "Tip" in the JSON: the two animated joints now share a name.
    std::string text(bytes.begin(), bytes.end());
    const auto at = text.find("\"Base\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 6, "\"Tip\" ");
    std::optional<GLTF> model =
        GLTFLoader().parseGltf(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(model);
    const auto& tracks = model->animations.front()->tracks;
    EXPECT_NE(tracks[0].name, tracks[1].name);
    AnimationMixer mixer(*model->scene);
    mixer.clipAction(model->animations.front())->play();
    mixer.update(0.75);
    EXPECT_EQ(mixer.bindingCount(), 3);
    const auto* stepped = PropertyBinding::findNode(
        *model->scene, PropertyBinding::parseTrackName(tracks[1].name).nodeName);
    ASSERT_NE(stepped, nullptr);
    EXPECT_FLOAT_EQ(stepped->position.z, -3.0f);
}

} // namespace
} // namespace scene3d
