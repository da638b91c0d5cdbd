/*
 * Renders small scenes and checks the resulting pixels, along with the renderer's per-frame
 * counters. Most expected colours are worked out by hand: lighting is computed in linear values
 * and encoded to sRGB on output, while blending and fog act on the encoded values. Changes to a
 * mesh, material or light are picked up by the next render, whereas a moved camera needs its own
 * matrix update. Lights and shadow flags run as parameterised cases; the other tests change one
 * setting at a time between frames. The renderer also caches GL bindings, which two tests disturb
 * on purpose.
 */
#include "renderer_gl_fixture.h"

#include "scene3d/cameras/orthographic_camera.h"
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/hemisphere_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/lights/spot_light.h"
#include "scene3d/materials/line_basic_material.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_lambert_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/materials/points_material.h"
#include "scene3d/objects/line_segments.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/objects/points.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_render_target.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace scene3d {
namespace {

TEST_F(RendererGlTest, ClearsToTheClearColourAndPremultipliedAlpha) {
    _renderer->setClearColor(Color(0x336699u), 1.0f);
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0x33, 0x66, 0x99, 255), 1));

    // A second renderer draws into the same surface. White at half alpha is stored already
    // multiplied, 255 * 0.5 = 128, so all four channels are equal.
    WebGLRenderer withAlpha({.alpha = true});
    withAlpha.setSize(kSize, kSize);
    withAlpha.setOutputFramebuffer(_surface->framebuffer());
    withAlpha.setClearColor(Color(0xFFFFFFu), 0.5f);
    withAlpha.render(scene, camera);
    EXPECT_THAT(pixel(frame(), 3, 3), NearColor(glm::ivec4(128, 128, 128, 128), 1));
}

TEST_F(RendererGlTest, BasicMaterialIgnoresLightsAndKeepsItsColour) {
    auto material = std::make_shared<MeshBasicMaterial>();
    material->color = Color(0xFF8040u);
    addPlane(material);
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0xFF, 0x80, 0x40, 255), 2));
    // An intensity of 3 would visibly brighten any lit material, so an unchanged colour shows that
    // the light is ignored.
    scene.add(std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 3.0f));
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0xFF, 0x80, 0x40, 255), 2));
}

struct LightCase {
    // Becomes the suffix of the test's name, so it must be unique within the suite and free of
    // spaces or punctuation.
    const char* name;
    // A function, not a light, so that each case can build its own type and every run gets a new
    // instance.
    std::function<void(Scene&)> addLight;
    // Expected linear brightness of a white Lambert plane facing the camera (+z).
    float linear;
};

class LightKindTest : public RendererGlTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(LightKindTest, LightsAWhiteMatteSurfaceByItsKind) {
    addPlane(whiteLambert());
    // Tolerance 0: with no light in the scene there must be no hidden ambient share, or the
    // brightness measured next would be off.
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0, 0, 0, 255), 0)) << "unlit surface is black";
    GetParam().addLight(scene);
    // The expected value is encoded just as the output is: linear 0.5 becomes about 0.735, or 188
    // of 255.
    const int expected =
        static_cast<int>(std::lround(Color::linearToSrgb(GetParam().linear) * 255.0f));
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(expected, expected, expected, 255), 3));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LightKindTest,
    ::testing::Values(
        LightCase{"ambient",
                  [](Scene& s) { s.add(std::make_unique<AmbientLight>(Color(0xFFFFFFu), 0.5f)); },
                  0.5f},
        LightCase{"hemisphereSkyFromTheFront",
                  [](Scene& s) {
                      auto light = std::make_unique<HemisphereLight>(Color(0xFFFFFFu),
                                                                     Color(0x000000u), 1.0f);
                      // The sky lies in the direction of the light's position. Pointing it along
                      // the plane's normal gives weight 0.5 * 1 + 0.5 = 1, all sky and no ground.
                      light->position = {0, 0, 1};
                      s.add(std::move(light));
                  },
                  1.0f},
        LightCase{"hemisphereSideOn",
                  [](Scene& s) {
                      // Left at its default position, the sky is at right angles to the normal:
                      // the weight is 0.5 * 0 + 0.5, half white sky and half black ground.
                      s.add(std::make_unique<HemisphereLight>(Color(0xFFFFFFu), Color(0x000000u),
                                                              1.0f));
                  },
                  0.5f},
        LightCase{"directionalHeadOn",
                  [](Scene& s) {
                      auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 0.8f);
                      // The distance of 10 has no effect, since a directional light does not fade;
                      // head-on, the cosine is 1 and the intensity comes through unchanged.
                      light->position = {0, 0, 10};
                      s.add(std::move(light));
                  },
                  0.8f},
        LightCase{"directionalAt60Degrees",
                  [](Scene& s) {
                      auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 1.0f);
                      // Sixty degrees away from the normal, so the cosine halves the light.
                      light->position = {std::sin(std::numbers::pi_v<float> / 3), 0,
                                         std::cos(std::numbers::pi_v<float> / 3)};
                      s.add(std::move(light));
                  },
                  0.5f},
        // Physical falloff: 1 / d^2 at two units, windowed by the range (1 - (2/4)^4)^2.
        LightCase{"pointWithRange",
                  [](Scene& s) {
                      // With range 4 and decay 2 this comes to 0.25 * 0.9375^2, about 0.22 linear
                      // or 129 once encoded.
                      auto light = std::make_unique<PointLight>(Color(0xFFFFFFu), 1.0f, 4.0f, 2.0f);
                      light->position = {0, 0, 2};
                      s.add(std::move(light));
                  },
                  0.25f * std::pow(1.0f - 0.0625f, 2.0f)},
        LightCase{"pointWithoutDecay",
                  [](Scene& s) {
                      // Range 0 means no cut-off and decay 0 no falloff, so three units away the
                      // full 0.6 still arrives.
                      auto light = std::make_unique<PointLight>(Color(0xFFFFFFu), 0.6f, 0.0f, 0.0f);
                      light->position = {0, 0, 3};
                      s.add(std::move(light));
                  },
                  0.6f},
        LightCase{"spotInsideCone",
                  [](Scene& s) {
                      // The centre lies on the cone's axis, and range, penumbra and decay are all
                      // 0, so nothing reduces the 0.7.
                      auto light = std::make_unique<SpotLight>(Color(0xFFFFFFu), 0.7f, 0.0f, 0.5f,
                                                               0.0f, 0.0f);
                      light->position = {0, 0, 3};
                      s.add(std::move(light));
                  },
                  0.7f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererGlTest, SpotLightLeavesOutsideItsConeDark) {
    addPlane(whiteLambert());
    // A cone of 0.2 radians from three units away lights a circle of radius 3 * tan(0.2), about
    // 0.61. Pixel (2,2) is some 1.3 units from the centre, well outside; with no penumbra it must
    // be exactly black.
    auto light = std::make_unique<SpotLight>(Color(0xFFFFFFu), 1.0f, 0.0f, 0.2f, 0.0f, 0.0f);
    light->position = {0, 0, 3};
    scene.add(std::move(light));
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_GT(pixel(pixels, kSize / 2, kSize / 2).r, 200);
    EXPECT_EQ(pixel(pixels, 2, 2).r, 0);
}

TEST_F(RendererGlTest, PhongAndStandardAddASpecularHighlight) {
    auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 0.5f);
    // Light, surface normal and view direction all coincide at the centre, which puts the peak of
    // the highlight on the pixel being read.
    light->position = {0, 0, 10};
    scene.add(std::move(light));
    auto lambert = whiteLambert();
    lambert->color = Color(0x404040u);
    Mesh* plane = addPlane(lambert);
    // The baseline without any highlight, about 44: dark enough to leave room for the increase
    // measured below.
    const int matte = renderCenter().r;

    auto phong = std::make_shared<MeshPhongMaterial>();
    phong->color = Color(0x404040u);
    phong->specular = Color(0xFFFFFFu);
    phong->shininess = 60.0f;
    // Only the material is swapped; plane and light stay, so any gain comes from the specular
    // part.
    plane->setMaterial(phong);
    EXPECT_GT(renderCenter().r, matte + 40);

    auto standard = std::make_shared<MeshStandardMaterial>();
    standard->color = Color(0x404040u);
    standard->roughness = 0.2f;
    standard->metalness = 0.0f;
    plane->setMaterial(standard);
    EXPECT_GT(renderCenter().r, matte + 20);
}

// The first three flags must all be set for a shadow to fall. The cases are one with all of them
// on and three that each switch a single one off.
struct ShadowCase {
    const char* name;
    bool shadowsOn;
    bool casts;
    bool receives;
    bool shadowed;
};

class ShadowTest : public RendererGlTest, public ::testing::WithParamInterface<ShadowCase> {};

// A small box above the ground, lit at 45 degrees: its shadow falls on the
// ground at the view's centre, beside the box itself.
TEST_P(ShadowTest, DirectionalShadowFallsOnlyWhenAllFlagsAgree) {
    const ShadowCase& c = GetParam();
    _renderer->shadowMap.enabled = c.shadowsOn;
    auto ground = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(4, 4), whiteLambert());
    ground->receiveShadow = c.receives;
    scene.add(std::move(ground));
    auto box =
        std::make_unique<Mesh>(std::make_shared<BoxGeometry>(0.4f, 0.4f, 0.4f), whiteLambert());
    // The box covers x from 0.4 to 0.8, so the centre of the view shows bare ground. The line from
    // there to the light climbs at 45 degrees through (0.6, 0, 0.6), the middle of the box. On the
    // ground the shadow reaches from x = -0.4 to 0.4.
    box->position = {0.6f, 0.0f, 0.6f};
    box->castShadow = c.casts;
    scene.add(std::move(box));
    auto light = shadowingLight({5, 0, 5}, 3.0f);
    scene.add(std::move(light));
    // The light strikes the ground at 45 degrees: the cosine, about 0.707, encodes to 219.
    const int lit = static_cast<int>(std::lround(Color::linearToSrgb(std::sqrt(0.5f)) * 255.0f));
    const glm::ivec4 center = renderCenter();
    if (c.shadowed) {
        // There is no other light, so shadowed ground is fully black.
        EXPECT_THAT(center, NearColor(glm::ivec4(0, 0, 0, 255), 2));
    } else {
        EXPECT_THAT(center, NearColor(glm::ivec4(lit, lit, lit, 255), 3));
    }
    // Far from the box the ground is lit either way.
    EXPECT_THAT(pixel(frame(), 4, 4), NearColor(glm::ivec4(lit, lit, lit, 255), 3));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ShadowTest,
    ::testing::Values(ShadowCase{"on", true, true, true, true},
                      ShadowCase{"mapsOff", false, true, true, false},
                      ShadowCase{"casterDoesNotCast", true, false, true, false},
                      ShadowCase{"groundDoesNotReceive", true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The map is kept while nothing it shows changes; anything that moves a
// caster, the light or its camera draws it again.
TEST_F(RendererGlTest, ShadowMapIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    _renderer->shadowMap.enabled = true;
    auto ground = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(4, 4), whiteLambert());
    ground->receiveShadow = true;
    scene.add(std::move(ground));
    auto box =
        std::make_unique<Mesh>(std::make_shared<BoxGeometry>(0.4f, 0.4f, 0.4f), whiteLambert());
    box->position = {0.6f, 0.0f, 0.6f};
    box->castShadow = true;
    Mesh* caster = scene.add(std::move(box));
    auto light = shadowingLight({5, 0, 5}, 3.0f);
    DirectionalLight* sun = scene.add(std::move(light));
    // The counter covers the last frame alone, so each call draws one frame and tells whether that
    // frame redrew the map. The steps below depend on each other: each starts from a map that is
    // up to date.
    auto updatesAfterAFrame = [&] {
        _renderer->render(scene, camera);
        return _renderer->info().shadowMapUpdates;
    };
    EXPECT_EQ(updatesAfterAFrame(), 1);
    EXPECT_EQ(updatesAfterAFrame(), 0) << "nothing changed";
    // This draws a frame too; with nothing changed, it samples the map kept from the first one.
    const glm::ivec4 shadowed = renderCenter();
    EXPECT_THAT(shadowed, NearColor(glm::ivec4(0, 0, 0, 255), 2)) << "the kept map still shadows";

    // A shift of 0.1 is less than the box's half height of 0.2, so the centre would remain in
    // shadow; the count is what shows the redraw.
    caster->position.y = 0.1f;
    EXPECT_EQ(updatesAfterAFrame(), 1) << "caster moved";
    // Nothing moves here: marking the positions as edited must be enough to make the map stale.
    caster->geometry->attribute("position")->needsUpdate();
    EXPECT_EQ(updatesAfterAFrame(), 1) << "caster's geometry edited";
    caster->visible = false;
    EXPECT_EQ(updatesAfterAFrame(), 1) << "caster hidden";
    // A wide band is enough to tell lit ground, about 219, from the black of a shadow.
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(180, 180, 180, 255), 80)) << "lit again";
    // Two changes before one frame, showing the caster again and moving the light, still cost a
    // single redraw.
    caster->visible = true;
    sun->position = {5, 0.5f, 5};
    EXPECT_EQ(updatesAfterAFrame(), 1) << "light moved";
    EXPECT_EQ(updatesAfterAFrame(), 0);

    _renderer->shadowMap.autoUpdate = false;
    caster->position.y = 0.3f;
    EXPECT_EQ(updatesAfterAFrame(), 0) << "frozen";
    // The request is used up by the frame that serves it: the frame after it counts 0 although the
    // flag is not cleared here.
    _renderer->shadowMap.needsUpdate = true;
    EXPECT_EQ(updatesAfterAFrame(), 1) << "asked for once";
    EXPECT_EQ(updatesAfterAFrame(), 0);
}

TEST_F(RendererGlTest, RenderScaleDrawsSmallerAndStretchesOverTheOutput) {
    addPlane(basicColor(0x2080F0u), 0.0f, 1.0f);
    auto line = std::make_shared<BufferGeometry>();
    // Height 0.7 is (1 - 0.7) * 32 = 9.6 pixels from the top, so the line fills row 9. At half
    // scale it falls in row 4 of 32, which stretches to rows 8 and 9.
    line->setAttribute("position", BufferAttribute({-1.0f, 0.7f, 0.5f, 1.0f, 0.7f, 0.5f}, 3));
    auto white = std::make_shared<LineBasicMaterial>();
    scene.add(std::make_unique<LineSegments>(line, white));
    _renderer->render(scene, camera);
    const auto full = frame();
    _renderer->setRenderScale(0.5f);
    EXPECT_FLOAT_EQ(_renderer->renderScale(), 0.5f);
    _renderer->render(scene, camera);
    const auto half = frame();
    EXPECT_EQ(_renderer->drawingBufferWidth(), kSize) << "the output keeps its size";
    EXPECT_THAT(pixel(half, kSize / 2, kSize / 2), NearColor(pixel(full, kSize / 2, kSize / 2), 1))
        << "flat colours come through";
    EXPECT_THAT(pixel(half, 2, 2), NearColor(glm::ivec4(0, 0, 0, 255), 1)) << "cleared around it";
    // A one-pixel line drawn at half size is stretched over two rows.
    int fullRows = 0, halfRows = 0;
    // The plane's top edge is at row 16, so rows 5 to 14 of this column can hold nothing but the
    // line.
    for (int y = 5; y < 15; ++y) {
        fullRows += pixel(full, 40, y).r > 60 ? 1 : 0;
        halfRows += pixel(half, 40, y).r > 60 ? 1 : 0;
    }
    EXPECT_EQ(fullRows, 1);
    EXPECT_GE(halfRows, 2);
    _renderer->setRenderScale(1.0f);
    _renderer->render(scene, camera);
    // Compares every byte, so no trace of the smaller size may remain.
    EXPECT_EQ(frame(), full) << "back at full size, the same frame";
}

std::shared_ptr<MeshBasicMaterial> basic(std::uint32_t hex) {
    auto material = std::make_shared<MeshBasicMaterial>();
    material->color = Color(hex);
    return material;
}

TEST_F(RendererGlTest, LinearFogHidesFarObjectsAndSparesNearOnes) {
    // Fog starts 2 units from the camera and is complete at 6. The camera is at z = 5, so a plane
    // at z is 5 - z away.
    scene.fog = Fog::linear(Color(0x2040A0u), 2.0f, 6.0f);
    Mesh* plane = addPlane(basic(0xFFFFFFu), 4.0f); // one unit from the camera
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(255, 255, 255, 255), 2));
    plane->position.z = -5.0f; // ten units away: past the fog's far end
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0x20, 0x40, 0xA0, 255), 2));
    plane->position.z = 1.0f; // four units: halfway, smoothstep gives one half
    const glm::ivec4 half = renderCenter();
    // At distance 4 the share is 0.5 and smoothstep keeps it at 0.5. The expected 143 is the mean
    // of the encoded values 255 and 32, so fog is mixed after encoding, not in linear light.
    EXPECT_NEAR(half.r, (255 + 0x20) / 2, 3);
    // Back at the distance where fog hid the plane completely, so the full white can come only
    // from the opt-out.
    auto material = basic(0xFFFFFFu);
    material->fog = false;
    plane->setMaterial(material);
    plane->position.z = -5.0f;
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(255, 255, 255, 255), 2))
        << "fog: false opts out";
}

TEST_F(RendererGlTest, ExponentialFogThickensWithDistance) {
    // With black fog the remaining brightness is the visible share, exp(-(0.2 * d)^2). One unit
    // away that is 0.96, or 245; ten units away it is exp(-4), about 5 of 255.
    scene.fog = Fog::exponential(Color(0x000000u), 0.2f);
    Mesh* plane = addPlane(basic(0xFFFFFFu), 4.0f);
    const int near = renderCenter().r;
    plane->position.z = -5.0f;
    const int far = renderCenter().r;
    const float expected = Color::linearToSrgb(1.0f) * std::exp(-0.04f * 100.0f);
    EXPECT_GT(near, 240);
    EXPECT_NEAR(far, expected * 255.0f, 3);
}

TEST_F(RendererGlTest, ToneMappingAppliesPerMaterialUnlessOptedOut) {
    _renderer->toneMapping = ToneMapping::ACESFilmic;
    auto mapped = basic(0xFFFFFFu);
    auto unmapped = basic(0xFFFFFFu);
    unmapped->toneMapped = false;
    // Each plane fills one half of the view, so columns 16 and 48 read the mapped and unmapped
    // material from the same frame.
    auto left = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(1, 2), mapped);
    left->position.x = -0.5f;
    scene.add(std::move(left));
    auto right = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(1, 2), unmapped);
    right->position.x = 0.5f;
    scene.add(std::move(right));
    _renderer->render(scene, camera);
    const auto pixels = frame();
    // ACES maps linear 1.0 (exposure 1) to 0.763, sRGB 226.
    EXPECT_NEAR(pixel(pixels, 16, 32).r, 226, 2);
    EXPECT_EQ(pixel(pixels, 48, 32).r, 255);
    // Exposure scales the light before the curve, so half of it must darken the mapped side.
    _renderer->toneMappingExposure = 0.5f;
    _renderer->render(scene, camera);
    EXPECT_LT(pixel(frame(), 16, 32).r, 200);
}

TEST_F(RendererGlTest, TransparentObjectsBlendBackToFrontWhateverTheirOrder) {
    auto red = basic(0xFF0000u);
    red->transparent = true;
    red->opacity = 0.5f;
    auto blue = basic(0x0000FFu);
    blue->transparent = true;
    blue->opacity = 0.5f;
    // The near plane comes first in the list, so the right result depends on sorting. Blue over
    // black gives 128; red at half opacity then halves it to 64 and adds 128 red.
    addPlane(red, 1.0f);   // nearer, added first
    addPlane(blue, -1.0f); // farther
    const glm::ivec4 c = renderCenter();
    // Blending works on the encoded output, as in WebGL: blue over black, then red over that.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 64, 2);
    _renderer->sortObjects = false;
    const glm::ivec4 unsorted = renderCenter();
    EXPECT_EQ(unsorted.b, 0)
        << "in list order the near plane writes depth first and hides the far one";
}

TEST_F(RendererGlTest, DepthTestAndDepthWriteFlagsDecideOcclusion) {
    Mesh* near = addPlane(basic(0xFF0000u), 1.0f);
    auto farMaterial = basic(0x00FF00u);
    Mesh* far = addPlane(farMaterial, -1.0f);
    near->renderOrder = 0;
    // With the draw order fixed, the green plane always arrives second, and the depth settings
    // alone decide whether it shows.
    far->renderOrder = 1; // drawn after the near plane
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(255, 0, 0, 255), 1));
    farMaterial->depthTest = false;
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0, 255, 0, 255), 1));
    // Restored so that the last case differs in one flag: the red plane leaves no depth behind,
    // and the tested green one passes.
    farMaterial->depthTest = true;
    static_cast<MeshBasicMaterial*>(near->material())->depthWrite = false;
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0, 255, 0, 255), 1));
}

TEST_F(RendererGlTest, MultisampledTargetSmoothsEdgesAfterResolve) {
    auto countPartial = [this](int samples) {
        WebGLRenderTarget target(kSize, kSize, {.samples = samples});
        auto mesh =
            std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(1.2f, 1.2f), basic(0xFFFFFFu));
        // The tilt makes the edges cut across pixels; edges lined up with the pixel grid would
        // leave nothing to smooth.
        mesh->setRotationZ(0.4f);
        Mesh* added = scene.add(std::move(mesh));
        _renderer->setRenderTarget(&target);
        _renderer->render(scene, camera);
        // Read while the target is still set, then unset before it goes out of scope at the end of
        // the lambda.
        const auto pixels = _renderer->readPixels(0, 0, kSize, kSize);
        _renderer->setRenderTarget(nullptr);
        // Removed so that the second run also sees a single plane.
        scene.remove(added);
        int partial = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            // Counts greys between black and white. Without multisampling a pixel is either
            // covered or not, so there are none; with four samples, an outline of about 150 pixels
            // leaves plenty.
            partial += pixels[i] > 10 && pixels[i] < 245 ? 1 : 0;
        }
        return partial;
    };
    EXPECT_EQ(countPartial(0), 0);
    EXPECT_GT(countPartial(4), 40);
}

TEST_F(RendererGlTest, TexturesSampleTopRowFirstAndDecodeSrgb) {
    // 2 x 2: red, green / blue, mid grey (sRGB 0x80).
    auto texture = Texture::fromRgba(
        2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 128, 128, 128, 255});
    // Nearest filtering keeps each texel a flat 32 x 32 block, so reading the middle of a block
    // gives its pure colour.
    texture->magFilter = TextureFilter::Nearest;
    texture->minFilter = TextureFilter::Nearest;
    auto material = basic(0xFFFFFFu);
    material->map = texture;
    addPlane(material);
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_THAT(pixel(pixels, 16, 16), NearColor(glm::ivec4(255, 0, 0, 255), 1));
    EXPECT_THAT(pixel(pixels, 48, 16), NearColor(glm::ivec4(0, 255, 0, 255), 1));
    EXPECT_THAT(pixel(pixels, 16, 48), NearColor(glm::ivec4(0, 0, 255, 255), 1));
    // The grey returns as 128 because it is decoded on sampling and encoded on output. Skipping
    // the decoding would give about 188.
    EXPECT_THAT(pixel(pixels, 48, 48), NearColor(glm::ivec4(128, 128, 128, 255), 1));

    // Repeat with an offset moves the texels; new data uploads after needsUpdate.
    texture->setData(1, 1, {0, 255, 255, 255});
    _renderer->render(scene, camera);
    EXPECT_THAT(pixel(frame(), 16, 16), NearColor(glm::ivec4(0, 255, 255, 255), 1));
}

TEST_F(RendererGlTest, RenderTargetTextureCanBeDrawnInTheNextPass) {
    WebGLRenderTarget target(16, 16, {.colorSpace = ColorSpace::SRGB});
    Scene inner;
    inner.background = Color(0x10C020u);
    _renderer->setRenderTarget(&target);
    _renderer->render(inner, camera);
    // The target is released before its texture is drawn, because GL does not define reading a
    // texture that is being rendered to.
    _renderer->setRenderTarget(nullptr);
    auto material = basic(0xFFFFFFu);
    material->map = target.texture();
    addPlane(material);
    // The colour passes through twice, encoded into the target and decoded when sampled. The
    // target is one flat colour, so its small size does not matter.
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0x10, 0xC0, 0x20, 255), 2));
}

TEST_F(RendererGlTest, GroupsDrawEachFaceWithItsOwnMaterial) {
    auto mesh = std::make_unique<Mesh>(std::make_shared<BoxGeometry>(1, 1, 1));
    // Each group picks its material by position in this list, so the order of the colours is the
    // order of the box's faces: entry 4 is magenta, entry 2 blue.
    for (std::uint32_t hex : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0xFF00FFu, 0x00FFFFu}) {
        mesh->materials.push_back(basic(hex));
    }
    scene.add(std::move(mesh));
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(255, 0, 255, 255), 1)) << "+z is group 4";
    camera.position = {0, 5, 0};
    camera.lookAt({0, 0, 0});
    // The camera is outside the scene, so rendering the scene does not stand in for this call.
    camera.updateMatrixWorld();
    EXPECT_THAT(renderCenter(), NearColor(glm::ivec4(0, 0, 255, 255), 1)) << "+y is group 2";
}

TEST_F(RendererGlTest, ResetStateRecoversAfterAnotherUserMovedTheBindings) {
    addPlane(basic(0x00FF00u), 0.0f, 1.0f);
    _renderer->render(scene, camera);
    // Another user of the context binds its own framebuffer and viewport.
    auto other = SurfaceFramebuffer::create(8, 8);
    ASSERT_NE(other, nullptr);
    _renderer->setOutputFramebuffer(_surface->framebuffer());
    // The border was black in the first frame, so red there can come only from the new one.
    _renderer->setClearColor(Color(0xFF0000u));
    _renderer->setRenderTarget(
        nullptr); // leaves the cache believing the view's framebuffer is bound
    testing::bindForeignFramebuffer(other->framebuffer(), 8, 8);
    // Order matters: the foreign binding comes first, then the cached state is dropped, then the
    // output framebuffer is bound again, and only then is it drawn to.
    _renderer->resetState();
    _renderer->rebindOutputFramebuffer();
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_THAT(pixel(pixels, kSize / 2, kSize / 2), NearColor(glm::ivec4(0, 255, 0, 255), 1));
    EXPECT_THAT(pixel(pixels, 1, 1), NearColor(glm::ivec4(255, 0, 0, 255), 1))
        << "full viewport cleared";
}

TEST_F(RendererGlTest, StaleCacheWithoutTheHookDrawsIntoTheWrongFramebuffer) {
    addPlane(basic(0x00FF00u), 0.0f, 1.0f);
    _renderer->render(scene, camera);
    auto other = SurfaceFramebuffer::create(8, 8);
    testing::bindForeignFramebuffer(other->framebuffer(), 8, 8);
    _renderer->setClearColor(Color(0x0000FFu));
    // The renderer still believes its own framebuffer is bound and skips binding it, so this frame
    // lands in the 8 x 8 surface. The view's corner stays black instead of turning blue, which
    // shows why `resetState` is needed after foreign GL calls.
    _renderer->render(scene, camera);
    EXPECT_THAT(pixel(frame(), 1, 1), NearColor(glm::ivec4(0, 0, 0, 255), 1))
        << "the view kept its old frame";
}

TEST_F(RendererGlTest, PointsAndLineSegmentsDrawUnlitWithVertexColours) {
    auto points = std::make_shared<BufferGeometry>();
    points->setAttribute("position", BufferAttribute({-0.5f, 0.5f, 0.0f}, 3));
    points->setAttribute("color", BufferAttribute({0.0f, 1.0f, 0.0f}, 3));
    auto pointsMaterial = std::make_shared<PointsMaterial>();
    pointsMaterial->size = 6.0f;
    // Keeps the size in pixels whatever the distance: around x = 16 the point covers columns 13 to
    // 18, which leaves column 20 black.
    pointsMaterial->sizeAttenuation = false;
    pointsMaterial->vertexColors = true;
    scene.add(std::make_unique<Points>(points, pointsMaterial));
    auto line = std::make_shared<BufferGeometry>();
    line->setAttribute("position", BufferAttribute({-1.0f, -0.5f, 0.0f, 1.0f, -0.5f, 0.0f}, 3));
    auto lineMaterial = std::make_shared<LineBasicMaterial>();
    lineMaterial->color = Color(0x0000FFu);
    scene.add(std::make_unique<LineSegments>(line, lineMaterial));
    _renderer->render(scene, camera);
    const auto pixels = frame();
    EXPECT_THAT(pixel(pixels, 16, 16), NearColor(glm::ivec4(0, 255, 0, 255), 1))
        << "the point, in its vertex colour";
    EXPECT_THAT(pixel(pixels, 20, 16), NearColor(glm::ivec4(0, 0, 0, 255), 0))
        << "and only six pixels wide";
    int blue = 0;
    // Height -0.5 falls exactly between rows 47 and 48. Either may be filled, so the loop accepts
    // any one row nearby.
    for (int y = 46; y <= 49; ++y) {
        blue += pixel(pixels, 32, y).b > 200 ? 1 : 0;
    }
    EXPECT_EQ(blue, 1) << "a one-pixel line across the view";
}

TEST_F(RendererGlTest, GpuCopiesGoWithTheirGeometryAndTextures) {
    auto material = basic(0xFFFFFFu);
    material->map = Texture::fromRgba(1, 1, {255, 255, 255, 255});
    Mesh* mesh = addPlane(material);
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().geometries, 1);
    EXPECT_EQ(_renderer->info().textures, 1);
    scene.remove(mesh);
    // The test held a reference of its own; dropping it after the mesh is removed releases the
    // material together with its texture.
    material.reset();
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().geometries, 0);
    EXPECT_EQ(_renderer->info().textures, 0);
}

TEST_F(RendererGlTest, ObjectsOutsideTheFrustumOrHiddenAreNotDrawn) {
    Mesh* mesh = addPlane(basic(0xFFFFFFu));
    // The plane spans x from 9 to 11, while the view ends at 1.
    mesh->position.x = 10.0f;
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().drawCalls, 0);
    mesh->frustumCulled = false;
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().drawCalls, 1);
    mesh->position.x = 0.0f;
    // Culling is still off and the plane is back in view, so the visibility flag alone prevents
    // the draw.
    mesh->visible = false;
    _renderer->render(scene, camera);
    EXPECT_EQ(_renderer->info().drawCalls, 0);
}

} // namespace
} // namespace scene3d
