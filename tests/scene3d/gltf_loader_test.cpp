#include "scene3d/geometries/box_geometry.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/objects/mesh.h"

#include "glb_writer.h"

#include <tiny_gltf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace scene3d {
namespace {

// A small room-like model written by the test itself: a root with a
// translated "Hand", a "ThumbPivot" child holding a cube mesh used twice
// ("CoinRoot" shares it), and a red metal-rough material. `indexPastEnd`
// pushes one index beyond the vertices.
std::vector<std::uint8_t> makeFixture(int indexPastEnd = 0, int textureSize = 0) {
    testing::GlbWriter glb;
    tinygltf::Model& model = glb.model;
    BoxGeometry box(1, 1, 1);
    std::vector<std::uint32_t> index = *box.index();
    index[5] += static_cast<std::uint32_t>(indexPastEnd);
    const int positionAccessor = glb.floats(box.attribute("position")->array, TINYGLTF_TYPE_VEC3, 3,
                                            TINYGLTF_TARGET_ARRAY_BUFFER);
    model.accessors.back().minValues = {-0.5, -0.5, -0.5};
    model.accessors.back().maxValues = {0.5, 0.5, 0.5};
    const int normalAccessor = glb.floats(box.attribute("normal")->array, TINYGLTF_TYPE_VEC3, 3,
                                          TINYGLTF_TARGET_ARRAY_BUFFER);
    const int indexAccessor =
        glb.accessor(index.data(), index.size() * 4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                     index.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    tinygltf::Material material;
    material.name = "Red";
    material.pbrMetallicRoughness.baseColorFactor = {1.0, 0.0, 0.0, 1.0};
    material.pbrMetallicRoughness.metallicFactor = 0.7;
    material.pbrMetallicRoughness.roughnessFactor = 0.3;
    if (textureSize > 0) {
        // An embedded PNG (the writer encodes the pixels): a red-to-green ramp.
        tinygltf::Image image;
        image.width = image.height = textureSize;
        image.component = 4;
        image.bits = 8;
        image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
        image.mimeType = "image/png";
        image.name = "ramp";
        for (int i = 0; i < textureSize * textureSize; ++i) {
            const auto v =
                static_cast<unsigned char>(255 * (i % textureSize) / std::max(1, textureSize - 1));
            image.image.insert(image.image.end(), {static_cast<unsigned char>(255 - v), v, 0, 255});
        }
        model.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = 0;
        model.textures.push_back(texture);
        material.pbrMetallicRoughness.baseColorTexture.index = 0;
        material.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    }
    model.materials.push_back(material);
    tinygltf::Primitive primitive;
    primitive.attributes["POSITION"] = positionAccessor;
    primitive.attributes["NORMAL"] = normalAccessor;
    primitive.indices = indexAccessor;
    primitive.material = 0;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Mesh mesh;
    mesh.name = "Cube";
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);

    tinygltf::Node hand, thumb, coin, root;
    root.name = "Room";
    root.children = {1};
    hand.name = "Hand";
    hand.translation = {1.0, 2.0, 3.0};
    hand.children = {2, 3};
    thumb.name = "ThumbPivot";
    thumb.mesh = 0;
    thumb.rotation = {0.0, 0.0, 0.7071068, 0.7071068};
    coin.name = "CoinRoot";
    coin.mesh = 0;
    coin.scale = {2.0, 2.0, 2.0};
    model.nodes = {root, hand, thumb, coin};
    return glb.write({0});
}

TEST(GLTFLoaderTest, LoadsNamedNodesTransformsMeshesAndMaterials) {
    std::string error;
    auto model = GLTFLoader().parse(makeFixture(), &error);
    ASSERT_NE(model, nullptr) << error;
    Object3D* hand = model->getObjectByName("Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->position, glm::vec3(1, 2, 3));
    auto* thumb = dynamic_cast<Mesh*>(model->getObjectByName("ThumbPivot"));
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->parent(), hand);
    EXPECT_NEAR(thumb->rotation().z, 1.5707963f, 1e-4f);
    EXPECT_EQ(thumb->geometry->elementCount(), 36);
    auto* material = dynamic_cast<MeshStandardMaterial*>(thumb->material());
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, "Red");
    EXPECT_FLOAT_EQ(material->metalness, 0.7f);
    EXPECT_FLOAT_EQ(material->roughness, 0.3f);
    EXPECT_EQ(material->color, Color::linear(1, 0, 0));
    auto* coin = dynamic_cast<Mesh*>(model->getObjectByName("CoinRoot"));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->geometry, thumb->geometry) << "one glTF mesh, one geometry";
    EXPECT_EQ(coin->scale, glm::vec3(2, 2, 2));
    model->updateMatrixWorld();
    EXPECT_NEAR(coin->getWorldPosition().y, 2.0f, 1e-5f);
}

TEST(GLTFLoaderTest, CloneOfALoadedTreeSharesGeometryAndFindsTheSameNames) {
    auto model = GLTFLoader().parse(makeFixture());
    ASSERT_NE(model, nullptr);
    auto copy = model->clone();
    auto* original = dynamic_cast<Mesh*>(model->getObjectByName("ThumbPivot"));
    auto* cloned = dynamic_cast<Mesh*>(copy->getObjectByName("ThumbPivot"));
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, original);
    EXPECT_EQ(cloned->geometry, original->geometry);
    EXPECT_EQ(cloned->materials.front(), original->materials.front());
    EXPECT_NE(copy->getObjectByName("Hand"), nullptr);
    EXPECT_EQ(cloned->parent(), copy->getObjectByName("Hand"));
}

struct BadInput {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

class GLTFLoaderRefusalTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(GLTFLoaderRefusalTest, FailsWithAReasonInsteadOfCrashing) {
    std::string error;
    EXPECT_EQ(GLTFLoader().parse(GetParam().bytes, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

using testing::glbAround;

std::vector<std::uint8_t> externalBuffer() {
    return glbAround(
        R"({"asset":{"version":"2.0"},"buffers":[{"uri":"../../secret.bin","byteLength":36}],
        "bufferViews":[{"buffer":0,"byteLength":36}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})");
}

std::vector<std::uint8_t> cyclicNodes() {
    return glbAround(
        R"({"asset":{"version":"2.0"},"nodes":[{"children":[1]},{"children":[0]}],"scenes":[{"nodes":[0]}]})");
}

std::vector<std::uint8_t> truncated() {
    auto bytes = makeFixture();
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::vector<std::uint8_t> corruptedLength() {
    auto bytes = makeFixture();
    bytes[8] = 0xFF; // total length far beyond the data
    bytes[9] = 0xFF;
    bytes[10] = 0xFF;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Inputs, GLTFLoaderRefusalTest,
                         ::testing::Values(BadInput{"empty", {}},
                                           BadInput{"notGlb", std::vector<std::uint8_t>(64, 'x')},
                                           BadInput{"truncated", truncated()},
                                           BadInput{"corruptedLength", corruptedLength()},
                                           BadInput{"externalUri", externalBuffer()},
                                           BadInput{"cyclicNodes", cyclicNodes()},
                                           BadInput{"indexPastVertices", makeFixture(1000)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GLTFLoaderTest, EmbeddedImagesBecomeSrgbTexturesWithinTheCap) {
    std::string error;
    auto model = GLTFLoader().parse(makeFixture(0, 4), &error);
    ASSERT_NE(model, nullptr) << error;
    auto* mesh = dynamic_cast<Mesh*>(model->getObjectByName("ThumbPivot"));
    ASSERT_NE(mesh, nullptr);
    auto* material = dynamic_cast<MeshStandardMaterial*>(mesh->material());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->map, nullptr);
    EXPECT_EQ(material->map->width(), 4);
    EXPECT_EQ(material->map->colorSpace, ColorSpace::SRGB);
    EXPECT_FALSE(material->map->flipY) << "glTF texture coordinates start at the top";
    EXPECT_EQ(material->map->data()[0], 255);
    EXPECT_EQ(material->map->data()[3 * 4 + 1], 255);

    GLTFLoader::Limits limits;
    limits.maxImageDimension = 2;
    EXPECT_EQ(GLTFLoader(limits).parse(makeFixture(0, 4), &error), nullptr);
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

TEST(GLTFLoaderTest, FilesOverTheSizeCapAreRefused) {
    GLTFLoader::Limits limits;
    limits.maxFileBytes = 100;
    std::string error;
    EXPECT_EQ(GLTFLoader(limits).parse(makeFixture(), &error), nullptr);
    EXPECT_NE(error.find("larger"), std::string::npos);
    EXPECT_EQ(GLTFLoader().load("/nonexistent/model.glb", &error), nullptr);
}

} // namespace
} // namespace scene3d
