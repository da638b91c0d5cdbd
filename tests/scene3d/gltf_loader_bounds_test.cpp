#include "scene3d/loaders/gltf_images.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/objects/mesh.h"

#include "glb_writer.h"

#include <tiny_gltf.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Hostile GLB files built in the test: offsets that point outside their
// buffer or whose sums wrap around, and node trees that name far more
// objects than the file holds. Each must be refused with its reason before
// anything is read.
namespace scene3d {
namespace {

using testing::glbAround;

// An RGBA PNG of `size`² pixels, encoded by tinygltf's own writer.
std::vector<std::uint8_t> png(int size) {
    tinygltf::Image image;
    image.width = image.height = size;
    image.component = 4;
    image.bits = 8;
    image.pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
    image.mimeType = "image/png";
    image.image.assign(static_cast<std::size_t>(size * size * 4), 200);
    std::string uri;
    const std::string folder, name = "image.png"; // the name picks the format
    EXPECT_TRUE(tinygltf::WriteImageData(&folder, &name, &image, true, &uri, nullptr));
    std::vector<unsigned char> bytes;
    std::string mime;
    EXPECT_TRUE(tinygltf::DecodeDataURI(&bytes, mime, uri, 0, false));
    return {bytes.begin(), bytes.end()};
}

std::string number(std::size_t value) {
    return std::to_string(value);
}

constexpr std::size_t kWrap = std::size_t(-1); // 2^64 - 1

// One triangle (positions at the buffer's start) whose material's colour map
// is a 2 x 2 PNG behind buffer view 1, the view's offset and length as given.
std::vector<std::uint8_t> imageModel(const std::string& offset, const std::string& length) {
    std::vector<std::uint8_t> binary(36, 0);
    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    std::memcpy(binary.data(), triangle, sizeof triangle);
    const std::vector<std::uint8_t> image = png(2);
    binary.insert(binary.end(), image.begin(), image.end());
    while (binary.size() % 4 != 0) {
        binary.push_back(0);
    }
    return glbAround(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" +
                         number(binary.size()) + R"(}],
        "bufferViews":[{"buffer":0,"byteLength":36},{"buffer":0,"byteOffset":)" +
                         offset + R"(,"byteLength":)" + length + R"(}],
        "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"}],
        "images":[{"bufferView":1,"mimeType":"image/png"}],"textures":[{"source":0}],
        "materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0},"material":0}]}],
        "nodes":[{"name":"Tri","mesh":0}],"scenes":[{"nodes":[0]}]})",
                     binary);
}

std::size_t pngSize() {
    return png(2).size();
}

TEST(GLTFLoaderBoundsTest, AnImageInsideItsBufferBecomesATexture) {
    std::string error;
    auto model = GLTFLoader().parse(imageModel("36", number(pngSize())), &error);
    ASSERT_NE(model, nullptr) << error;
    auto* mesh = dynamic_cast<Mesh*>(model->getObjectByName("Tri"));
    ASSERT_NE(mesh, nullptr);
    auto* material = dynamic_cast<MeshStandardMaterial*>(mesh->material());
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->map, nullptr);
    EXPECT_EQ(material->map->width(), 2);
    EXPECT_EQ(material->map->data()[0], 200);
}

struct Refused {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason;
};

class GLTFLoaderBoundsRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(GLTFLoaderBoundsRefusalTest, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_EQ(GLTFLoader().parse(GetParam().bytes, &error), nullptr);
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A triangle whose positions accessor and index accessor take the given
// offsets, in views the given offsets into a 48-byte buffer.
std::vector<std::uint8_t> triangle(std::size_t viewOffset, std::size_t positionOffset,
                                   std::size_t indexOffset) {
    std::vector<std::uint8_t> binary(48, 0);
    return glbAround(R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":48}],
        "bufferViews":[{"buffer":0,"byteOffset":)" +
                         number(viewOffset) + R"(,"byteLength":36},
                       {"buffer":0,"byteOffset":36,"byteLength":12}],
        "accessors":[{"bufferView":0,"byteOffset":)" +
                         number(positionOffset) +
                         R"(,"componentType":5126,"count":3,"type":"VEC3"},
                     {"bufferView":1,"byteOffset":)" +
                         number(indexOffset) + R"(,"componentType":5125,"count":3,"type":"SCALAR"}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],
        "nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})",
                     binary);
}

// A binary chunk whose length counts its own header: tinygltf checks it
// against the file without those eight bytes and would read past the end.
std::vector<std::uint8_t> binaryChunkPastTheFile() {
    std::vector<std::uint8_t> bytes = glbAround(
        R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":16}],"scenes":[{"nodes":[]}]})",
        std::vector<std::uint8_t>(8, 0));
    const std::size_t chunk = bytes.size() - 16;
    bytes[chunk] = 16;
    return bytes;
}

// `count` nodes, each listing the next one `fanOut` times: 40 nodes in a
// chain of pairs expand to 2^40 objects when shared children are copied.
std::vector<std::uint8_t> sharedChain(int count, int fanOut) {
    std::string nodes;
    for (int i = 0; i < count; ++i) {
        std::string children;
        for (int f = 0; i + 1 < count && f < fanOut; ++f) {
            children += (f > 0 ? "," : "") + std::to_string(i + 1);
        }
        nodes += (i > 0 ? "," : "") + std::string(R"({"children":[)") + children + "]}";
    }
    return glbAround(R"({"asset":{"version":"2.0"},"nodes":[)" + nodes +
                     R"(],"scenes":[{"nodes":[0]}]})");
}

std::vector<std::uint8_t> nodesAndScene(const char* nodes, const char* roots) {
    return glbAround(std::string(R"({"asset":{"version":"2.0"},"nodes":)") + nodes +
                     R"(,"scenes":[{"nodes":)" + roots + "}]}");
}

// Extras nested `depth` deep (tinygltf copies extras recursively).
std::vector<std::uint8_t> deepExtras(int depth) {
    return glbAround(R"({"asset":{"version":"2.0"},"nodes":[{"extras":)" +
                     std::string(static_cast<std::size_t>(depth), '[') +
                     std::string(static_cast<std::size_t>(depth), ']') +
                     R"(}],"scenes":[{"nodes":[0]}]})");
}

INSTANTIATE_TEST_SUITE_P(
    Files, GLTFLoaderBoundsRefusalTest,
    ::testing::Values(
        Refused{"imagePastItsBuffer", imageModel("36", number(pngSize() + 1000)),
                "buffer view 1 reaches past its buffer"},
        Refused{"imageOffsetPastItsBuffer", imageModel("4000", "8"),
                "buffer view 1 reaches past its buffer"},
        Refused{"imageOffsetSumWraps", imageModel(number(kWrap - 7), number(pngSize() + 44)),
                "buffer view 1 reaches past its buffer"},
        Refused{"viewOffsetSumWraps", triangle(kWrap - 15, 0, 0),
                "buffer view 0 reaches past its buffer"},
        Refused{"accessorOffsetSumWraps", triangle(0, kWrap - 11, 0),
                "accessor 0 reaches past its buffer"},
        Refused{"indexOffsetSumWraps", triangle(0, 0, kWrap - 3),
                "accessor 1 reaches past its buffer"},
        Refused{"indexOffsetPastItsView", triangle(0, 0, 4), "accessor 1 reaches past its buffer"},
        Refused{"binaryChunkPastTheFile", binaryChunkPastTheFile(), "binary chunk reaches past"},
        Refused{"childrenSharedDown40Levels", sharedChain(40, 2), "more than one parent"},
        Refused{
            "childWithTwoParents",
            nodesAndScene(R"([{"children":[1,2]},{"children":[3]},{"children":[3]},{}])", "[0]"),
            "node 3 has more than one parent"},
        Refused{"rootListedTwice", nodesAndScene("[{}]", "[0,0]"),
                "node 0 has more than one parent"},
        Refused{"rootAlsoAChild", nodesAndScene(R"([{"children":[1]},{}])", "[0,1]"),
                "node 1 has more than one parent"},
        Refused{"extrasTooDeep", deepExtras(100000), "nests deeper than allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GLTFLoaderBoundsTest, ValidFilesStillLoad) {
    std::string error;
    EXPECT_NE(GLTFLoader().parse(triangle(0, 0, 0), &error), nullptr) << error;
    EXPECT_NE(GLTFLoader().parse(sharedChain(40, 1), &error), nullptr) << error;
    // Nesting up to the cap is fine; the document, its node list and the node
    // take three levels.
    EXPECT_NE(GLTFLoader().parse(deepExtras(GLTFLoader::Limits().maxJsonDepth - 3), &error),
              nullptr)
        << error;
    EXPECT_EQ(GLTFLoader().parse(deepExtras(GLTFLoader::Limits().maxJsonDepth - 2), &error),
              nullptr);
}

TEST(GLTFLoaderBoundsTest, BudgetsCapObjectsValuesAndPixels) {
    // Two nodes, each holding a mesh of three primitives.
    const std::vector<std::uint8_t> shared = glbAround(
        R"({"asset":{"version":"2.0"},
        "accessors":[{"componentType":5126,"count":3,"type":"VEC3"}],
        "meshes":[{"primitives":[{"attributes":{"POSITION":0}},{"attributes":{"POSITION":0}},
                                 {"attributes":{"POSITION":0}}]}],
        "nodes":[{"mesh":0},{"mesh":0}],"scenes":[{"nodes":[0,1]}]})");
    // Objects: 2 x (1 + 3). Values: each primitive reads its positions (9;
    // geometries are per primitive).
    struct Budget {
        std::size_t GLTFLoader::Limits::*cap;
        std::size_t fits;
        const char* reason;
    };
    std::string error;
    for (const Budget& budget : {Budget{&GLTFLoader::Limits::maxObjects, 8, "more objects"},
                                 Budget{&GLTFLoader::Limits::maxValues, 27, "data budget"}}) {
        GLTFLoader::Limits limits;
        limits.*budget.cap = budget.fits;
        EXPECT_NE(GLTFLoader(limits).parse(shared, &error), nullptr) << error;
        limits.*budget.cap = budget.fits - 1;
        EXPECT_EQ(GLTFLoader(limits).parse(shared, &error), nullptr);
        EXPECT_NE(error.find(budget.reason), std::string::npos) << error;
    }

    GLTFLoader::Limits limits;
    limits.maxImagePixels = 3;
    EXPECT_EQ(GLTFLoader(limits).parse(imageModel("36", number(pngSize())), &error), nullptr);
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
}

// The image callback checks the view itself, whatever tinygltf parsed.
TEST(GLTFLoaderBoundsTest, TheImageCallbackRefusesAViewOutsideItsBuffer) {
    tinygltf::Model model;
    model.buffers.resize(1);
    model.buffers[0].data.assign(32, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = kWrap - 7;
    view.byteLength = 16;
    model.bufferViews.push_back(view);
    gltf::ImageLoading loading{&model, 4096, 1u << 20};
    tinygltf::Image image;
    image.bufferView = 0;
    std::string err, warn;
    const std::vector<std::uint8_t> sample = png(2);
    EXPECT_FALSE(gltf::loadImage(&image, 0, &err, &warn, 0, 0, sample.data(), 16, &loading));
    EXPECT_NE(err.find("reaches past its buffer"), std::string::npos) << err;
}

} // namespace
} // namespace scene3d
