#include "renderer_gl_fixture.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/helpers/grid_helper.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/materials/points_material.h"
#include "scene3d/objects/points.h"
#include "scene3d/textures/data_texture.h"
#include "skinned_fixture.h"

#include <set>

namespace scene3d {
namespace {

class MaterialsGlTest : public RendererGlTest {
protected:
    // Lit pixels (any channel above 40) along row y from x0 to x1.
    int litInRow(const std::vector<std::uint8_t>& pixels, int y, int x0, int x1) const {
        int lit = 0;
        for (int x = x0; x <= x1; ++x) {
            const glm::ivec4 p = pixel(pixels, x, y);
            lit += std::max({p.r, p.g, p.b}) > 40 ? 1 : 0;
        }
        return lit;
    }
    Points* addPoint(glm::vec3 at, std::shared_ptr<PointsMaterial> material) {
        auto geometry = std::make_shared<BufferGeometry>();
        geometry->setAttribute("position", BufferAttribute({at.x, at.y, at.z}, 3));
        return scene.add(std::make_unique<Points>(geometry, std::move(material)));
    }
};

TEST_F(MaterialsGlTest, GridDrawsItsCentreLinesInTheirOwnColour) {
    _renderer->toneMapping = ToneMapping::ACESFilmic; // the grid opts out
    scene.add(std::make_unique<GridHelper>(1.6f, 2, Color(0xFF0000u), Color(0x0000FFu)));
    camera.position = {0, 5, 0};
    camera.up = {0, 0, -1};
    camera.lookAt({0, 0, 0});
    camera.updateMatrixWorld();
    _renderer->render(scene, camera);
    const auto pixels = frame();
    auto strongest = [&](int x0, int x1, int channel) {
        int best = 0;
        for (int x = x0; x <= x1; ++x) {
            best = std::max(best, pixel(pixels, x, 20)[channel]);
        }
        return best;
    };
    EXPECT_EQ(strongest(31, 33, 0), 255) << "centre line red, not tone mapped";
    EXPECT_EQ(strongest(31, 33, 2), 0);
    EXPECT_EQ(strongest(56, 59, 2), 255) << "outer line blue";
    EXPECT_EQ(strongest(56, 59, 0), 0);
    EXPECT_THAT(pixel(pixels, 45, 10), NearColor(glm::ivec4(0, 0, 0, 255), 0)) << "between lines";
}

TEST_F(MaterialsGlTest, SizeAttenuatedPointsShrinkWithDistance) {
    PerspectiveCamera perspective(90.0f, 1.0f, 0.1f, 100.0f);
    perspective.position = {0, 0, 5};
    perspective.updateMatrixWorld();
    auto material = std::make_shared<PointsMaterial>();
    material->color = Color(0xFFFFFFu);
    material->size = 0.5f;                   // world units at depth: 0.5 * (64 / 2) / depth pixels
    addPoint({-1.0f, 0.0f, 3.0f}, material); // two units from the camera: 8 pixels
    addPoint({2.0f, 0.0f, 1.0f}, material);  // four units away: 4 pixels
    _renderer->render(scene, perspective);
    auto pixels = frame();
    EXPECT_NEAR(litInRow(pixels, 32, 0, 28), 8, 1);
    EXPECT_NEAR(litInRow(pixels, 32, 36, 63), 4, 1);

    material->sizeAttenuation = false;
    material->size = 6.0f; // pixels, whatever the distance
    _renderer->render(scene, perspective);
    pixels = frame();
    EXPECT_NEAR(litInRow(pixels, 32, 0, 28), 6, 1);
    EXPECT_NEAR(litInRow(pixels, 32, 36, 63), 6, 1);
}

TEST_F(MaterialsGlTest, PointMapsAreSampledAcrossEachPoint) {
    auto material = std::make_shared<PointsMaterial>();
    material->size = 16.0f;
    material->sizeAttenuation = false;
    material->map = Texture::fromRgba(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    material->map->magFilter = material->map->minFilter = TextureFilter::Nearest;
    addPoint({0, 0, 0}, material);
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_THAT(pixel(pixels, 27, 32), NearColor(glm::ivec4(255, 0, 0, 255), 1)) << "left texel";
    EXPECT_THAT(pixel(pixels, 36, 32), NearColor(glm::ivec4(0, 255, 0, 255), 1)) << "right texel";
}

TEST_F(MaterialsGlTest, FlatShadingGivesEveryFaceOneColour) {
    auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 1.0f);
    light->position = {1, 2, 3};
    scene.add(std::move(light));
    auto material = std::make_shared<MeshLambertMaterial>();
    material->color = Color(0xFFFFFFu);
    scene.add(std::make_unique<Mesh>(std::make_shared<SphereGeometry>(0.9f, 6, 4), material));
    auto shadesNearTheCentre = [&] {
        _renderer->render(scene, camera);
        const auto pixels = frame();
        std::set<int> shades;
        for (int y = 26; y <= 38; ++y) {
            for (int x = 26; x <= 38; ++x) {
                shades.insert(pixel(pixels, x, y).r);
            }
        }
        return shades.size();
    };
    const std::size_t smooth = shadesNearTheCentre();
    material->flatShading = true;
    const std::size_t flat = shadesNearTheCentre();
    EXPECT_GT(smooth, 20u);
    EXPECT_LE(flat, 4u) << "at most the faces that meet near the centre";
}

TEST_F(MaterialsGlTest, DataTexturesSampleBytesAndFloatsAsTheyAre) {
    auto bytes = std::make_shared<DataTexture>(
        std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 128, 255}, 2, 1);
    auto material = basicColor(0xFFFFFFu);
    material->map = bytes;
    Mesh* plane = addPlane(material);
    _renderer->render(scene, camera);
    auto pixels = frame();
    EXPECT_THAT(pixel(pixels, 16, 32), NearColor(glm::ivec4(255, 0, 0, 255), 1));
    // Linear data: byte 128 is 0.5 linear, shown as sRGB 188.
    EXPECT_THAT(pixel(pixels, 48, 32), NearColor(glm::ivec4(0, 0, 188, 255), 1));

    auto floats = std::make_shared<DataTexture>(std::vector<float>{0.5f}, 1, 1, TextureFormat::Red);
    auto second = basicColor(0xFFFFFFu);
    second->map = floats;
    plane->setMaterial(second);
    _renderer->render(scene, camera);
    EXPECT_THAT(pixel(frame(), 32, 32), NearColor(glm::ivec4(188, 0, 0, 255), 1));
    EXPECT_THROW(DataTexture(std::vector<float>{1, 2, 3}, 2, 2), std::invalid_argument);
}

// The depth pre-pass may change what is shaded, never what is seen: the same
// frame to the bit, with overlapping, skinned, offset, two-sided and cut-out surfaces.
TEST_F(MaterialsGlTest, DepthPrepassDrawsTheSameFrame) {
    PerspectiveCamera perspective(50.0f, 1.0f, 0.1f, 50.0f);
    perspective.position = {0.5f, 1.0f, 4.0f};
    perspective.lookAt({0.0f, 0.5f, 0.0f});
    perspective.updateMatrixWorld();
    auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 1.5f);
    light->position = {2, 4, 3};
    light->castShadow = true;
    scene.add(std::move(light));
    _renderer->shadowMap.enabled = true;
    auto standard = [](std::uint32_t hex, float roughness) {
        auto m = std::make_shared<MeshStandardMaterial>();
        m->color = Color(hex);
        m->roughness = roughness;
        return m;
    };
    for (int i = 0; i < 4; ++i) {
        auto sphere = std::make_unique<Mesh>(std::make_shared<SphereGeometry>(0.5f, 24, 12),
                                             standard(0x3080F0u + 0x201000u * i, 0.3f + 0.2f * i));
        sphere->position = {-0.9f + 0.55f * i, 0.5f, -0.4f * i};
        sphere->castShadow = sphere->receiveShadow = true;
        scene.add(std::move(sphere));
    }
    auto decal = standard(0xF0F040u, 0.8f);
    decal->polygonOffset = true;
    decal->polygonOffsetFactor = -1.0f;
    decal->polygonOffsetUnits = -1.0f;
    auto floor =
        std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(6, 6), standard(0x808080u, 0.9f));
    floor->setRotationX(-1.5707963f);
    floor->receiveShadow = true;
    scene.add(std::move(floor));
    auto patch = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(1, 1), decal);
    patch->setRotationX(-1.5707963f);
    scene.add(std::move(patch));
    auto twoSided = standard(0x40F080u, 0.5f);
    twoSided->side = Side::Double;
    auto card = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(0.8f, 0.8f), twoSided);
    card->position = {0.9f, 0.6f, 0.6f};
    card->setRotationY(2.5f);
    scene.add(std::move(card));
    auto cutOut = standard(0xF04040u, 0.5f);
    cutOut->alphaTest = 0.5f;
    cutOut->map = Texture::fromRgba(2, 1, {255, 255, 255, 255, 255, 255, 255, 0});
    cutOut->map->magFilter = cutOut->map->minFilter = TextureFilter::Nearest;
    auto screen = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(1.2f, 0.8f), cutOut);
    screen->position = {-0.3f, 0.6f, 1.0f};
    scene.add(std::move(screen));
    auto figure = testing::makeTwoBoneFigure(standard(0xE0C0A0u, 0.6f));
    figure.tip->setRotationZ(-1.0f);
    figure.root->position = {0.2f, 0.0f, 0.3f};
    scene.add(std::move(figure.root));

    _renderer->depthPrepass = false;
    _renderer->render(scene, perspective);
    const auto without = frame();
    const int drawsWithout = _renderer->info().drawCalls;
    _renderer->depthPrepass = true;
    _renderer->render(scene, perspective);
    const auto with = frame();
    EXPECT_GT(_renderer->info().drawCalls, drawsWithout) << "the pre-pass ran";
    int differing = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        differing += with[i] != without[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace scene3d
