#include "renderer_gl_fixture.h"

#include "scene3d/extras/pmrem_generator.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/renderers/web_gl_render_target.h"
#include "scene3d/textures/data_texture.h"

#include <glm/gtc/quaternion.hpp>

#include <numbers>

namespace scene3d {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Linear radiance of the two halves of the environment: both far above 1.
const Color kSky = Color::linear(3.0f, 0.6f, 0.0f);
const Color kGround = Color::linear(0.0f, 0.6f, 3.0f);

int srgb255(float linear) {
    return static_cast<int>(std::lround(Color::linearToSrgb(std::min(linear, 1.0f)) * 255.0f));
}

glm::ivec4 expected(const Color& c, float scale) {
    return {srgb255(c.r * scale), srgb255(c.g * scale), srgb255(c.b * scale), 255};
}

// A mirror shows the radiance it reflects, plus a trace of light scattered
// more than once from the whole environment (the dark channel stays low).
void expectReflection(const glm::ivec4& pixel, const Color& c, float scale) {
    const glm::ivec4 want = expected(c, scale);
    for (int i = 0; i < 3; ++i) {
        if (want[i] == 0) {
            EXPECT_LT(pixel[i], 30) << "channel " << i;
        } else {
            EXPECT_NEAR(pixel[i], want[i], 12) << "channel " << i;
        }
    }
}

class EnvironmentGlTest : public RendererGlTest {
protected:
    // An inward sphere: the upper half glowing kSky, the lower half kGround.
    static std::unique_ptr<Scene> environmentScene() {
        auto scene = std::make_unique<Scene>();
        for (int half = 0; half < 2; ++half) {
            auto material = std::make_shared<MeshBasicMaterial>();
            material->color = half == 0 ? kSky : kGround;
            material->side = Side::Back;
            scene->add(
                std::make_unique<Mesh>(std::make_shared<SphereGeometry>(
                                           10.0f, 32, 16, 0.0f, 2 * kPi, half * kPi / 2, kPi / 2),
                                       material));
        }
        return scene;
    }
    Mesh* addSphere(float roughness, float metalness) {
        auto material = std::make_shared<MeshStandardMaterial>();
        material->color = Color(0xFFFFFFu);
        material->roughness = roughness;
        material->metalness = metalness;
        return scene.add(
            std::make_unique<Mesh>(std::make_shared<SphereGeometry>(0.8f, 64, 32), material));
    }
    // The pixel of the sphere whose normal leans `degrees` up (negative: down) from the view.
    glm::ivec4 sphereAt(const std::vector<std::uint8_t>& pixels, float degrees) const {
        const float y = 0.8f * std::sin(degrees * kPi / 180.0f);
        return pixel(pixels, kSize / 2, static_cast<int>((1.0f - y) * 0.5f * kSize));
    }
};

TEST_F(EnvironmentGlTest, HalfFloatTargetsKeepLinearColoursAboveOne) {
    auto material = std::make_shared<MeshBasicMaterial>();
    material->color = Color::linear(3.0f, 1.5f, 0.25f);
    addPlane(material);
    WebGLRenderTarget hdr(8, 8, {.type = TextureDataType::HalfFloat});
    _renderer->setRenderTarget(&hdr);
    _renderer->render(scene, camera);
    const std::vector<float> pixels = _renderer->readFloatPixels(4, 4, 1, 1);
    ASSERT_EQ(pixels.size(), 4u);
    EXPECT_NEAR(pixels[0], 3.0f, 0.01f);
    EXPECT_NEAR(pixels[1], 1.5f, 0.01f);
    EXPECT_NEAR(pixels[2], 0.25f, 0.01f);
    WebGLRenderTarget ldr(8, 8);
    _renderer->setRenderTarget(&ldr);
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->readPixels(4, 4, 1, 1)[0], 255) << "eight bits clip at 1";
    EXPECT_TRUE(_renderer->readFloatPixels(4, 4, 1, 1).empty());
    _renderer->setRenderTarget(nullptr);
}

TEST_F(EnvironmentGlTest, MetalSphereLitOnlyByTheEnvironmentMirrorsTheCapturedColours) {
    auto environment = environmentScene();
    std::string error;
    scene.environment = PMREMGenerator(*_renderer)
                            .fromScene(*environment, 0.1f, 100.0f, glm::vec3(0.0f), 64, &error);
    ASSERT_NE(scene.environment, nullptr) << error;
    scene.environmentIntensity = 0.25f;
    addSphere(0.0f, 1.0f);
    _renderer->render(scene, camera);
    const auto pixels = frame();
    // Thirty degrees up the reflection points 60 degrees above the horizon: sky. A clipped
    // (eight-bit) capture would give a quarter of 1, not of 3.
    expectReflection(sphereAt(pixels, 30.0f), kSky, 0.25f);
    expectReflection(sphereAt(pixels, -30.0f), kGround, 0.25f);
    EXPECT_EQ(_renderer->info().environments, 1);

    // Without the environment the metal has nothing to reflect.
    scene.environment.reset();
    _renderer->render(scene, camera);
    EXPECT_THAT(sphereAt(frame(), 30.0f), NearColor(glm::ivec4(0, 0, 0, 255), 1));
    EXPECT_EQ(_renderer->info().environments, 0) << "freed with its texture";
}

// Each axis on its own: the capture faces must not be mirrored or swapped.
TEST_F(EnvironmentGlTest, ReflectionsKeepTheirSideOnEveryAxis) {
    struct Case {
        glm::vec3 towards; // the half of the environment that glows
        int x, y;          // a pixel of the sphere
        bool mirrorsIt;    // whether that pixel shows the glowing half
    };
    // Thirty degrees off the view axis the mirror looks 60 degrees off it, to that side;
    // the middle of the sphere mirrors what is behind the camera (+z).
    const int off = static_cast<int>(0.8f * std::sin(kPi / 6) * kSize / 2);
    for (const Case& c : {Case{{1, 0, 0}, kSize / 2 + off, kSize / 2, true},
                          Case{{1, 0, 0}, kSize / 2 - off, kSize / 2, false},
                          Case{{-1, 0, 0}, kSize / 2 - off, kSize / 2, true},
                          Case{{0, 1, 0}, kSize / 2, kSize / 2 - off, true},
                          Case{{0, 1, 0}, kSize / 2, kSize / 2 + off, false},
                          Case{{0, 0, 1}, kSize / 2, kSize / 2, true},
                          Case{{0, 0, -1}, kSize / 2, kSize / 2, false}}) {
        Scene environment;
        auto glow = std::make_shared<MeshBasicMaterial>();
        glow->color = kSky;
        glow->side = Side::Back;
        auto half = std::make_unique<Mesh>(
            std::make_shared<SphereGeometry>(10.0f, 32, 16, 0.0f, 2 * kPi, 0.0f, kPi / 2), glow);
        // The half sphere opens downward (-y) from +y: turn +y onto `towards`.
        const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), c.towards);
        if (glm::dot(axis, axis) > 1e-6f) {
            half->setQuaternion(glm::angleAxis(kPi / 2, glm::normalize(axis)));
        }
        environment.add(std::move(half));
        Scene room;
        room.environment =
            PMREMGenerator(*_renderer).fromScene(environment, 0.1f, 100.0f, glm::vec3(0.0f), 64);
        room.environmentIntensity = 0.25f;
        auto material = std::make_shared<MeshStandardMaterial>();
        material->metalness = 1.0f;
        material->roughness = 0.0f;
        room.add(std::make_unique<Mesh>(std::make_shared<SphereGeometry>(0.8f, 64, 32), material));
        _renderer->render(room, camera);
        const int red = pixel(frame(), c.x, c.y).r;
        if (c.mirrorsIt) {
            EXPECT_GT(red, 180) << c.towards.x << c.towards.y << c.towards.z;
        } else {
            EXPECT_LT(red, 60) << c.towards.x << c.towards.y << c.towards.z;
        }
    }
}

TEST_F(EnvironmentGlTest, RoughDielectricTakesTheIrradiance) {
    auto environment = environmentScene();
    scene.environment =
        PMREMGenerator(*_renderer).fromScene(*environment, 0.1f, 100.0f, glm::vec3(0.0f), 64);
    ASSERT_NE(scene.environment, nullptr);
    addSphere(1.0f, 0.0f);
    auto* material = static_cast<MeshStandardMaterial*>(
        static_cast<Mesh*>(scene.children().back().get())->material());
    // The material's own map and intensity win over the scene's.
    material->envMap = scene.environment;
    material->envMapIntensity = 0.25f;
    scene.environmentIntensity = 4.0f;
    _renderer->render(scene, camera);
    // Facing the horizon a white matte surface sees half sky, half ground.
    const Color half =
        Color::linear((kSky.r + kGround.r) / 2, (kSky.g + kGround.g) / 2, (kSky.b + kGround.b) / 2);
    EXPECT_THAT(sphereAt(frame(), 0.0f), NearColor(expected(half, 0.25f), 8));
}

// Rough dielectrics take their image-based light per vertex: it must look the
// same as the per-pixel light a slightly smoother one gets.
TEST_F(EnvironmentGlTest, PerVertexImageLightMatchesThePerPixelOne) {
    auto environment = environmentScene();
    scene.environment =
        PMREMGenerator(*_renderer).fromScene(*environment, 0.1f, 100.0f, glm::vec3(0.0f), 64);
    scene.environmentIntensity = 0.25f;
    Mesh* sphere = addSphere(0.69f, 0.0f);
    auto* material = static_cast<MeshStandardMaterial*>(sphere->material());
    material->color = Color(0x808080u);
    _renderer->render(scene, camera);
    const auto perPixel = frame();
    material->roughness = 0.71f;
    _renderer->render(scene, camera);
    const auto perVertex = frame();
    int worst = 0;
    for (std::size_t i = 0; i < perPixel.size(); ++i) {
        worst = std::max(worst, std::abs(perPixel[i] - perVertex[i]));
    }
    EXPECT_LE(worst, 4);
    EXPECT_GT(pixel(perVertex, kSize / 2, 10).r, 40) << "and it is lit at all";
}

TEST_F(EnvironmentGlTest, EquirectangularImageIsPrefilteredOnceByTheRenderer) {
    // 16 x 8 float texels: the top half sky, the bottom half ground.
    std::vector<float> texels;
    for (int y = 0; y < 8; ++y) {
        const Color& c = y < 4 ? kSky : kGround;
        for (int x = 0; x < 16; ++x) {
            texels.insert(texels.end(), {c.r, c.g, c.b, 1.0f});
        }
    }
    auto image = std::make_shared<DataTexture>(texels, 16, 8);
    image->mapping = TextureMapping::EquirectangularReflection;
    image->flipY = true; // rows top first: row 0 is the top of the sky
    image->magFilter = image->minFilter = TextureFilter::Linear;
    scene.environment = image;
    scene.environmentIntensity = 0.25f;
    addSphere(0.0f, 1.0f);
    _renderer->render(scene, camera);
    auto pixels = frame();
    expectReflection(sphereAt(pixels, 30.0f), kSky, 0.25f);
    expectReflection(sphereAt(pixels, -30.0f), kGround, 0.25f);
    EXPECT_EQ(_renderer->info().environments, 1);

    // New data: prefiltered again, into the same entry.
    std::vector<float> swapped;
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        swapped.insert(swapped.end(), {texels[i + 2], texels[i + 1], texels[i], 1.0f});
    }
    image->setFloats(swapped, 16, 8);
    _renderer->render(scene, camera);
    pixels = frame();
    expectReflection(sphereAt(pixels, 30.0f), kGround, 0.25f);
    EXPECT_EQ(_renderer->info().environments, 1);

    // An image that is not an environment lights nothing (and is not prefiltered).
    image->mapping = TextureMapping::UV;
    _renderer->render(scene, camera);
    EXPECT_THAT(sphereAt(frame(), 30.0f), NearColor(glm::ivec4(0, 0, 0, 255), 1));
}

} // namespace
} // namespace scene3d
