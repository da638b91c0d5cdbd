/*
 * Gives renderer tests a 64 x 64 framebuffer, a renderer that draws into it, and an empty scene
 * with a fixed camera. A test fills the scene, renders, then reads the pixels back and compares
 * them with the colour matcher. The view spans two units, so one unit is 32 pixels and world (0,0)
 * falls at the middle of the image. The GL context must be current before the surface and renderer
 * are made, and that order is kept in the setup.
 */
#pragma once

#include "gl_test_context.h"

#include "scene3d/cameras/orthographic_camera.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_lambert_material.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/renderers/surface_framebuffer.h"
#include "scene3d/renderers/web_gl_renderer.h"
#include "scene3d/scenes/scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace scene3d {

constexpr int kSize = 64;

// A white directional light at `position` casting shadows over a square
// `halfExtent` either side of its target, out to 20 units.
inline std::unique_ptr<DirectionalLight> shadowingLight(glm::vec3 position, float halfExtent) {
    auto light = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 1.0f);
    light->position = position;
    light->castShadow = true;
    light->shadow.mapSize = {512, 512};
    // Left and bottom share the negative extent, giving a square centred on the light's axis. With
    // an extent of 3 and a map of 512, one texel covers about 0.012 units.
    light->shadow.camera.left = light->shadow.camera.bottom = -halfExtent;
    light->shadow.camera.right = light->shadow.camera.top = halfExtent;
    light->shadow.camera.far = 20.0f;
    // The bounds above are plain fields; the projection has to be rebuilt from them once they are
    // set.
    light->shadow.updateCamera();
    return light;
}

inline std::shared_ptr<MeshBasicMaterial> basicColor(std::uint32_t hex) {
    auto material = std::make_shared<MeshBasicMaterial>();
    material->color = Color(hex);
    return material;
}

// Compares all four channels, alpha included. The tolerance is inclusive, so 0 demands an exact
// match, and the first channel outside it reports the whole colour.
MATCHER_P2(NearColor, expected, tolerance, "") {
    for (int i = 0; i < 4; ++i) {
        if (std::abs(arg[i] - expected[i]) > tolerance) {
            *result_listener << "got (" << arg.r << ", " << arg.g << ", " << arg.b << ", " << arg.a
                             << ")";
            return false;
        }
    }
    return true;
}

// A renderer drawing into a view framebuffer, as a 3D surface does, with an
// orthographic camera looking down -z at a 2 x 2 square.
class RendererGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so tests can use the
        // surface and renderer without checking them.
        ASSERT_NE(testing::glContext(), nullptr);
        ASSERT_TRUE(testing::glContext()->makeCurrent());
        _surface = SurfaceFramebuffer::create(kSize, kSize);
        ASSERT_NE(_surface, nullptr);
        _renderer = std::make_unique<WebGLRenderer>();
        _renderer->setSize(kSize, kSize);
        _renderer->setOutputFramebuffer(_surface->framebuffer());
        _renderer->setClearColor(Color(0x000000u), 1.0f);
        camera.position = {0, 0, 5};
        // The camera is not part of the scene, so its world matrix is brought up to date here; a
        // test that moves it must do so again.
        camera.updateMatrixWorld();
    }

    // Top-left-first pixels of the last frame.
    std::vector<std::uint8_t> frame() {
        std::vector<std::uint8_t> pixels(kSize * kSize * 4);
        // The second argument is the row length in bytes: four per pixel, with no padding between
        // rows.
        _surface->readNow(pixels.data(), kSize * 4);
        return pixels;
    }
    glm::ivec4 pixel(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        // Rows follow each other from the top, so (32,32) starts at byte (32 * 64 + 32) * 4 =
        // 8320.
        const std::size_t at =
            (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
    // Draws a new frame on each call, which matters to tests that count work per frame.
    glm::ivec4 renderCenter() {
        _renderer->render(scene, camera);
        return pixel(frame(), kSize / 2, kSize / 2);
    }
    // The default size of 2 fills the view exactly. The scene owns the mesh, so the returned
    // pointer is good until the mesh is removed.
    Mesh* addPlane(std::shared_ptr<Material> material, float z = 0.0f, float size = 2.0f) {
        auto mesh = std::make_unique<Mesh>(std::make_shared<PlaneGeometry>(size, size),
                                           std::move(material));
        mesh->position.z = z;
        return scene.add(std::move(mesh));
    }
    static std::shared_ptr<MeshLambertMaterial> whiteLambert() {
        auto material = std::make_shared<MeshLambertMaterial>();
        material->color = Color(0xFFFFFFu);
        return material;
    }

    Scene scene;
    OrthographicCamera camera{-1, 1, 1, -1, 0.1f, 100.0f};
    // Declared before the renderer and so destroyed after it: the framebuffer being drawn into
    // outlives the renderer.
    std::unique_ptr<SurfaceFramebuffer> _surface;
    std::unique_ptr<WebGLRenderer> _renderer;
};

} // namespace scene3d
