/*
 * Draws a scene with a camera through OpenGL ES, behind a public class whose methods mostly
 * forward to a private implementation. A frame first updates world matrices, then walks the scene
 * once to gather lights and two lists of draw items, renders shadow maps, clears the bound target,
 * sorts, lays down opaque depth, and draws opaque items before transparent ones. The target is
 * resolved at run time from three choices: a raw capture face, a render target, or the output,
 * possibly through a smaller scaled target. Environment captures reuse the same frame path, once
 * per cube face.
 */
#include "scene3d/renderers/web_gl_renderer.h"

#include "scene3d/cameras/camera.h"
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/hemisphere_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/lights/spot_light.h"
#include "scene3d/materials/material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/math/frustum.h"
#include "scene3d/objects/drawable.h"
#include "scene3d/objects/skinned_mesh.h"
#include "scene3d/renderers/gl/environment_maps.h"
#include "scene3d/renderers/gl/frame_lights.h"
#include "scene3d/renderers/gl/material_binding.h"
#include "scene3d/renderers/gl/render_context.h"
#include "scene3d/renderers/gl/scaled_output.h"
#include "scene3d/renderers/gl/shadow_maps.h"
#include "scene3d/renderers/web_gl_render_target.h"
#include "scene3d/scenes/scene.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace scene3d {

using gl::api;
using gl::Program;
using gl::ProgramParameters;

namespace {

// One draw call's worth of work: a range of one object's elements with one material. An object
// with several material groups yields several items. The pointers are not owned, and items live
// for one render call.
struct RenderItem {
    Drawable* object = nullptr;
    Material* material = nullptr;
    int start = 0;
    int count = 0;
    // Distance in front of the camera plane, measured at the object's origin and not at its
    // nearest surface. Both sorts use it as the depth key.
    float z = 0.0f;
    // Draw only the back faces (first pass of a double-sided transparent item).
    bool backPass = false;
    // Image-based light of a standard material, and its intensity.
    const gl::EnvironmentMaps::Map* environment = nullptr;
    float environmentIntensity = 1.0f;
    // Its depth was laid down by the pre-pass: the colour pass only tests against it.
    bool prepassed = false;
};

// Both mesh types fall to the default, so a result of GL_TRIANGLES also tells callers that face
// culling and the depth pre-pass apply.
GLenum drawMode(ObjectType type) {
    switch (type) {
    case ObjectType::Points:
        return GL_POINTS;
    case ObjectType::Line:
        return GL_LINE_STRIP;
    case ObjectType::LineSegments:
        return GL_LINES;
    default:
        return GL_TRIANGLES;
    }
}

// Opaque triangles whose depth does not depend on their shading. Skinned
// meshes stay out: skinning them twice costs the vertex stage more than the
// little overdraw of a body saves.
bool takesDepthPrepass(const RenderItem& item) {
    const Material& m = *item.material;
    // A material with an alpha test can discard fragments, but the pre-pass has no shading to
    // decide that, so its holes would be filled with depth and hide what lies behind them.
    return drawMode(item.object->type()) == GL_TRIANGLES &&
           item.object->type() != ObjectType::SkinnedMesh && m.depthTest && m.depthWrite &&
           m.colorWrite && m.alphaTest <= 0.0f;
}

// Encodes the three channels on the CPU, for colours that reach the output without passing through
// a shader's own encoding.
glm::vec3 srgb(const Color& c) {
    return {Color::linearToSrgb(c.r), Color::linearToSrgb(c.g), Color::linearToSrgb(c.b)};
}

// A skinned mesh supplies its own sphere because bones can move vertices outside the bounds of the
// rest geometry. The sphere is in object space, and the caller transforms it to world space.
const Sphere& cullingSphere(Drawable& object) {
    return object.type() == ObjectType::SkinnedMesh
               ? static_cast<SkinnedMesh&>(object).boundingSphere()
               : object.geometry->boundingSphere();
}

} // namespace

// Holds the GL state, the caches and the values of the frame in progress. The scene, the matrices,
// the lights and the scaled target are set by render, and the drawing methods below rely on them
// instead of taking them as arguments.
class WebGLRenderer::Impl {
public:
    explicit Impl(Parameters p) : parameters(p) {}

    Parameters parameters;
    gl::RenderContext context;
    // An alias into context, as is resources below, so context must stay declared before both.
    gl::GlState& state = context.state;
    gl::Resources& resources = context.resources;
    gl::ShadowMaps shadowMaps;
    gl::EnvironmentMaps environments;
    gl::ScaledOutput scaledOutput;
    float renderScale = 1.0f;
    // The output's stand-in while a frame is drawn at a render scale.
    WebGLRenderTarget* scaledTarget = nullptr;
    // Logical size. It determines the buffer size only while the explicit sizes below are 0.
    int width = 1;
    int height = 1;
    float pixelRatio = 1.0f;
    GLuint outputFramebuffer = 0;
    Color clearColor{0.0f, 0.0f, 0.0f};
    float clearAlpha = 1.0f;
    // Not owned: the caller must keep it alive for as long as it is set. Null selects the output.
    WebGLRenderTarget* target = nullptr;
    // A framebuffer of the renderer's own (an environment capture face) drawn instead of the
    // target.
    struct RawTarget {
        GLuint framebuffer = 0;
        int size = 0;
    };
    std::optional<RawTarget> rawTarget;
    // Incremented at the start of each render call. A program whose stamp differs still holds
    // uniforms from an earlier call and gets them set again on its first use.
    std::uint64_t frameStamp = 0;

    // Per render call.
    gl::FrameLights lights;
    glm::mat4 viewMatrix{1.0f};
    glm::mat4 projectionMatrix{1.0f};
    const Scene* scene = nullptr;
    // Fixed for the whole render call by toOutputNow. It decides whether shaders apply tone
    // mapping and sRGB encoding, and stays true when the output is drawn through the scaled
    // target.
    bool toOutput = true;
    std::vector<Skeleton*> skeletons;

    // The public settings (tone mapping, shadows, sorting) live on the owner and are read during
    // the frame. The constructor sets this right after creating the object, and rendering needs it
    // non-null.
    WebGLRenderer* owner = nullptr;

    // Exact pixel sizes given by setDrawingBufferSize. 0 means that the size is derived from the
    // logical size and the pixel ratio.
    int explicitWidth = 0;
    int explicitHeight = 0;
    // Without an explicit size, a width of 101 at ratio 1.5 gives 151.5, which lround takes to
    // 152. The lower bound of 1 keeps the viewport from being empty.
    int bufferWidth() const {
        return explicitWidth > 0 ? explicitWidth
                                 : std::max(1, static_cast<int>(std::lround(width * pixelRatio)));
    }
    int bufferHeight() const {
        return explicitHeight > 0 ? explicitHeight
                                  : std::max(1, static_cast<int>(std::lround(height * pixelRatio)));
    }

    // A render target set by the caller wins over the scaled one. Null means that drawing goes
    // straight to the output framebuffer.
    WebGLRenderTarget* drawTarget() const { return target != nullptr ? target : scaledTarget; }

    // Follows the same precedence as bindCurrentTarget, so that point sizes match the viewport
    // really in use.
    int targetHeight() const {
        return rawTarget                 ? rawTarget->size
               : drawTarget() != nullptr ? drawTarget()->height()
                                         : bufferHeight();
    }

    // Sets the framebuffer and the viewport together, since targets differ in size. The order is
    // raw face, then render target or scaled target, then output; targetHeight must keep the same
    // order.
    void bindCurrentTarget() {
        if (rawTarget) {
            state.bindFramebuffer(GL_FRAMEBUFFER, rawTarget->framebuffer);
            state.viewport(0, 0, rawTarget->size, rawTarget->size);
        } else if (WebGLRenderTarget* drawn = drawTarget()) {
            const auto buffers = resources.target(*drawn);
            state.bindFramebuffer(GL_FRAMEBUFFER, buffers.drawFramebuffer);
            state.viewport(0, 0, buffers.width, buffers.height);
        } else {
            state.bindFramebuffer(GL_FRAMEBUFFER, outputFramebuffer);
            state.viewport(0, 0, bufferWidth(), bufferHeight());
        }
    }

    // Clears the current target after binding it. The colour is taken as linear and
    // unpremultiplied, and converted here to what the target stores.
    void clear(bool color, bool depth, bool stencil, const Color& c, float alpha) {
        bindCurrentTarget();
        // glClear obeys the scissor box, so a test left enabled would clear just part of the
        // target.
        state.setEnabled(GL_SCISSOR_TEST, false);
        GLbitfield bits = 0;
        if (color) {
            // sRGB render targets encode in hardware; only the output is encoded here.
            const bool encode = toOutputNow() && owner->outputColorSpace == ColorSpace::SRGB;
            glm::vec3 rgb = encode ? srgb(c) : c.vec();
            // An output without alpha is forced opaque. With alpha, clearing to red at 0.5 stores
            // (0.5, 0, 0, 0.5); without it, the same call stores (1, 0, 0, 1).
            const float a = toOutputNow() && !parameters.alpha ? 1.0f : alpha;
            rgb *= a; // the output holds premultiplied colour
            // glClear also respects the write masks. A previous material with colour writes off
            // would otherwise turn this clear into nothing; the depth mask below is opened for the
            // same reason.
            state.colorMask(true);
            state.clearColor(rgb.r, rgb.g, rgb.b, a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (depth) {
            state.depthMask(true);
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil) {
            bits |= GL_STENCIL_BUFFER_BIT;
        }
        api().Clear(bits);
    }

    // Does not look at scaledTarget: a frame drawn at a reduced scale is still output, and needs
    // the output's encoding and alpha handling.
    bool toOutputNow() const { return target == nullptr && !rawTarget; }

    // The prefiltered environment a standard material is lit by, with its intensity.
    std::pair<const gl::EnvironmentMaps::Map*, float> environmentFor(const Material& material) {
        if (material.type() != MaterialType::MeshStandard) {
            return {nullptr, 1.0f};
        }
        const auto& standard = static_cast<const MeshStandardMaterial&>(material);
        // The material's own map takes precedence over the scene's, and each brings its own
        // intensity.
        if (standard.envMap) {
            return {environments.get(context, standard.envMap), standard.envMapIntensity};
        }
        // The scene is set only during render, so outside it this fallback is skipped.
        if (scene != nullptr && scene->environment) {
            return {environments.get(context, scene->environment), scene->environmentIntensity};
        }
        return {nullptr, 1.0f};
    }

    // Builds the key that selects a shader program. Whatever changes the shader's code must be
    // reflected here, while values that just change uniforms are left to setFrameUniforms and
    // draw. It needs the lights counted by collect.
    ProgramParameters parametersFor(const RenderItem& item) const {
        const Drawable& object = *item.object;
        const Material& material = *item.material;
        ProgramParameters p;
        gl::describeMaterial(material, *object.geometry, p);
        p.skinning = gl::usesSkinning(object);
        p.envMap = item.environment != nullptr;
        p.envMapPerVertex = p.envMap && gl::imageLightPerVertex(material);
        if (material.fog && scene != nullptr && scene->fog) {
            // 1 selects linear fog and 2 the other kind. Without scene fog, or with a material
            // that opts out, the field keeps its default.
            p.fog = scene->fog->kind == Fog::Kind::Linear ? 1 : 2;
        }
        p.toneMapping =
            material.toneMapped && toOutput && owner->toneMapping == ToneMapping::ACESFilmic;
        // sRGB render targets encode in hardware on write.
        p.outputSrgb = toOutput && owner->outputColorSpace == ColorSpace::SRGB;
        // Light counts are part of the key for lit materials alone, so adding a light does not
        // call for new programs for unlit ones.
        if (p.lit()) {
            p.numDirectional = static_cast<int>(lights.directional.size());
            p.numPoint = static_cast<int>(lights.points.size());
            p.numSpot = static_cast<int>(lights.spots.size());
            p.numHemisphere = static_cast<int>(lights.hemispheres.size());
            // An object that does not receive shadows still counts all directional lights above;
            // it just leaves the shadow lookups out.
            if (object.receiveShadow && owner->shadowMap.enabled) {
                p.numDirectionalShadows = lights.directionalShadows;
                p.shadowType = static_cast<int>(owner->shadowMap.type);
            }
        }
        return p;
    }

    // Walks the visible nodes once, filling the light lists, updating skeletons and appending draw
    // items. The view matrix must already be set, since item depths use it, and world matrices
    // must be current.
    void collect(Object3D& root, const Frustum& frustum, std::vector<RenderItem>& opaque,
                 std::vector<RenderItem>& transparent) {
        lights = gl::FrameLights{};
        skeletons.clear();
        // Directional lights without a shadow wait here so that the shadow casters end up first in
        // the final list. Shaders and texture units can then match shadow i with directional light
        // i.
        std::vector<DirectionalLight*> plainDirectional;
        root.traverseVisible([&](Object3D& node) {
            switch (node.type()) {
            case ObjectType::AmbientLight: {
                auto& light = static_cast<AmbientLight&>(node);
                // Ambient lights have no position or direction, so any number of them collapses
                // into one summed colour.
                lights.ambient += light.color.vec() * light.intensity * gl::kLightScale;
                return;
            }
            case ObjectType::HemisphereLight:
                lights.hemispheres.push_back(static_cast<HemisphereLight*>(&node));
                return;
            case ObjectType::DirectionalLight: {
                auto* light = static_cast<DirectionalLight*>(&node);
                // A target outside any tree is not reached by the scene's own matrix update, and
                // the light's direction would come from a stale position. The spot light case
                // below does the same.
                if (light->target().parent() == nullptr) {
                    light->target().updateMatrixWorld();
                }
                // Shadow casters beyond gl::kMaxShadows are not dropped: they join the plain list
                // and light the scene without a shadow.
                if (light->castShadow && owner->shadowMap.enabled &&
                    static_cast<int>(lights.directional.size()) < gl::kMaxShadows) {
                    lights.directional.push_back(light);
                } else {
                    plainDirectional.push_back(light);
                }
                return;
            }
            case ObjectType::PointLight:
                lights.points.push_back(static_cast<PointLight*>(&node));
                return;
            case ObjectType::SpotLight: {
                auto* light = static_cast<SpotLight*>(&node);
                if (light->target().parent() == nullptr) {
                    light->target().updateMatrixWorld();
                }
                lights.spots.push_back(light);
                return;
            }
            case ObjectType::Mesh:
            case ObjectType::SkinnedMesh:
            case ObjectType::Points:
            case ObjectType::Line:
            case ObjectType::LineSegments:
                break;
            default:
                return;
            }
            auto& object = static_cast<Drawable&>(node);
            if (!object.geometry || object.materials.empty() ||
                !object.geometry->hasAttribute("position")) {
                return;
            }
            if (gl::usesSkinning(object)) {
                // Once per frame, whichever mesh or pass needs the skeleton first.
                Skeleton* skeleton = static_cast<SkinnedMesh&>(object).skeleton.get();
                // Meshes can share a skeleton, and this list keeps it from being updated twice in
                // a call. It runs before the frustum test, so a mesh outside the view still has a
                // current pose for the shadow pass, which is given the scene and not these lists.
                if (std::find(skeletons.begin(), skeletons.end(), skeleton) == skeletons.end()) {
                    skeleton->update();
                    skeletons.push_back(skeleton);
                }
            }
            if (object.frustumCulled && !frustum.intersectsSphere(cullingSphere(object).transformed(
                                            object.matrixWorld()))) {
                return;
            }
            const glm::vec4 viewPosition = viewMatrix * object.matrixWorld()[3];
            // The camera looks down its negative z axis, so negating makes larger values mean
            // farther away: a view-space z of -5 gives 5.
            const float z = -viewPosition.z;
            const auto& geometry = *object.geometry;
            const int total = geometry.elementCount();
            // Clamps the draw range to the elements that exist. The sum is taken in long long
            // because a huge count added to a start above 0 would overflow int. With 36 elements,
            // start 6 and count 100, the range is 6 to 36.
            const int rangeStart = std::max(0, geometry.drawRange.start);
            const int rangeEnd = static_cast<int>(std::min<long long>(
                total, static_cast<long long>(rangeStart) + std::max(0, geometry.drawRange.count)));
            // Turns a half-open element range into an item. Empty ranges, which include a start
            // past the end, and missing or invisible materials add nothing.
            auto push = [&](Material* material, int start, int end) {
                if (material == nullptr || !material->visible || end <= start) {
                    return;
                }
                RenderItem item{&object, material, start, end - start, z, false};
                // Looked up while collecting, before render binds its target, and kept in the item
                // so that the program choice and the uniforms agree on the same map.
                std::tie(item.environment, item.environmentIntensity) = environmentFor(*material);
                if (material->transparent) {
                    // Queued twice, back faces first, so that the far side of the object is
                    // blended before its near side. The two copies share depth and order, and the
                    // stable sort keeps them in this sequence.
                    if (material->side == Side::Double) {
                        item.backPass = true;
                        transparent.push_back(item);
                        item.backPass = false;
                    }
                    transparent.push_back(item);
                } else {
                    opaque.push_back(item);
                }
            };
            // Groups matter only when there is more than one material. Otherwise the first
            // material covers the whole range, even if the geometry has groups.
            if (object.materials.size() > 1 && !geometry.groups.empty()) {
                for (const auto& group : geometry.groups) {
                    // A group whose index points outside the material list is skipped and its
                    // elements are not drawn.
                    if (group.materialIndex < 0 ||
                        group.materialIndex >= static_cast<int>(object.materials.size())) {
                        continue;
                    }
                    // Draws the overlap of the group and the draw range. For a draw range of 30 to
                    // 90 and a group covering 0 to 60, the item covers 30 to 60; with no overlap
                    // the end is not above the start and push ignores it.
                    push(object.materials[static_cast<std::size_t>(group.materialIndex)].get(),
                         std::max(rangeStart, group.start),
                         std::min(rangeEnd, group.start + group.count));
                }
            } else {
                push(object.materials.front().get(), rangeStart, rangeEnd);
            }
        });
        // Must be read before the plain lights are appended: at this point the list holds shadow
        // casters alone, so its size is the shadow count.
        lights.directionalShadows = static_cast<int>(lights.directional.size());
        lights.directional.insert(lights.directional.end(), plainDirectional.begin(),
                                  plainDirectional.end());
    }

    // Uploads what stays constant over a render call, once per program. The program must already
    // be in use. Model matrices and material values change per item and are set in draw.
    void setFrameUniforms(Program& p) {
        if (p.frameStamp == frameStamp) {
            return;
        }
        p.frameStamp = frameStamp;
        p.set("projectionMatrix", projectionMatrix);
        p.set("toneMappingExposure", owner->toneMappingExposure);
        // Half the target's height in pixels, which follows the target really drawn, so points
        // keep their proportion to the picture at a reduced render scale.
        p.set("pointScale", static_cast<float>(targetHeight()) * 0.5f);
        p.set("viewToWorld", glm::inverse(glm::mat3(viewMatrix)));
        if (scene != nullptr && scene->fog) {
            const Fog& fog = *scene->fog;
            const bool encode = toOutput && owner->outputColorSpace == ColorSpace::SRGB;
            // Fog is mixed towards this colour in the shader, so it is given in the same space as
            // the output: encoded for an sRGB output, linear for a render target.
            p.set("fogColor", encode ? srgb(fog.color) : fog.color.vec());
            p.set("fogNear", fog.near);
            p.set("fogFar", fog.far);
            p.set("fogDensity", fog.density);
        }
        gl::setLightUniforms(p, lights, viewMatrix);
        // The first directionalShadows entries are the shadow casters, so index i here is also the
        // shader's array index and the texture unit offset used in render.
        for (int i = 0; i < lights.directionalShadows; ++i) {
            const DirectionalLight& light = *lights.directional[static_cast<std::size_t>(i)];
            const gl::ShadowMaps::Map* map = shadowMaps.find(light.id());
            if (map == nullptr) {
                continue;
            }
            const std::string index = "[" + std::to_string(i) + "]";
            p.set("directionalShadowMatrix" + index, map->matrix);
            p.set("directionalShadowNormalBias" + index, light.shadow.normalBias);
            p.set("directionalShadowParams" + index,
                  glm::vec4(light.shadow.bias, light.shadow.radius, static_cast<float>(map->size.x),
                            static_cast<float>(map->size.y)));
        }
    }

    void bindMap(int unit, const std::shared_ptr<Texture>& texture) {
        if (texture) {
            state.bindTexture(unit, GL_TEXTURE_2D, resources.texture(texture));
        }
    }

    // Draws one item: picks the program, sets uniforms and textures, then fixed state, then
    // geometry. State is set in full for each item because the previous one may have left
    // different masks, blending or culling.
    void draw(const RenderItem& item) {
        Drawable& object = *item.object;
        const Material& material = *item.material;
        Program& p = context.program(parametersFor(item));
        state.useProgram(p.name());
        setFrameUniforms(p);
        // Sizes given in logical pixels are scaled to pixels of the target drawn. At ratio 2 and
        // render scale 0.5 the factor is 1, and stretching the picture over the output restores
        // the intended size.
        gl::applyMaterial(
            p, material, scaledTarget != nullptr ? pixelRatio * renderScale : pixelRatio,
            [this](int unit, const std::shared_ptr<Texture>& texture) { bindMap(unit, texture); });
        const glm::mat4 modelView = viewMatrix * object.matrixWorld();
        p.set("modelMatrix", object.matrixWorld());
        p.set("modelViewMatrix", modelView);
        // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scaling,
        // where the model-view matrix itself would tilt them.
        p.set("normalMatrix", glm::inverseTranspose(glm::mat3(modelView)));
        context.bindSkinning(p, object);
        if (const gl::EnvironmentMaps::Map* environment = item.environment) {
            // With per-vertex image light the cube is not bound; the irradiance coefficients below
            // are still uploaded.
            if (!gl::imageLightPerVertex(material)) {
                state.bindTexture(gl::kEnvMapUnit, GL_TEXTURE_CUBE_MAP, environment->cube.get());
            }
            p.set("envMapIntensity", item.environmentIntensity);
            p.set("envMapMaxMip", static_cast<float>(environment->maxMip));
            p.set("envMapIrradiance", environment->irradiance.data(), 9);
        }

        state.setEnabled(GL_DEPTH_TEST, material.depthTest);
        // Less-or-equal is needed after the pre-pass: the visible surface has the very depth
        // already stored, and a strict comparison would reject it.
        state.depthFunc(GL_LEQUAL);
        state.depthMask(material.depthWrite && !item.prepassed);
        state.colorMask(material.colorWrite);
        // 0 turns blending off, 1 is ordinary transparency and 2 is additive. Additive applies
        // even to a material not marked transparent, which is then drawn among the opaque items.
        state.blending(material.blending == Blending::None       ? 0
                       : material.blending == Blending::Additive ? 2
                       : material.transparent                    ? 1
                                                                 : 0);
        state.polygonOffset(material.polygonOffset, material.polygonOffsetFactor,
                            material.polygonOffsetUnits);
        Side side = material.side;
        // Each of the two queued items draws one side. An opaque double-sided material keeps
        // Double and needs one draw, as the depth test sorts out its faces.
        if (material.side == Side::Double && material.transparent) {
            side = item.backPass ? Side::Back : Side::Front;
        }
        const GLenum mode = drawMode(object.type());
        if (mode == GL_TRIANGLES) {
            context.applySide(side, object.matrixWorld());
        } else {
            state.setEnabled(GL_CULL_FACE, false);
        }
        resources.bindGeometry(object.geometry);
        context.drawElements(object, mode, item.start, item.count);
    }

    // Draws the eligible opaque items with a depth-only program and marks them, so that draw later
    // tests against that depth without writing it again. It runs after sorting, so it also goes
    // front to back.
    void drawDepthPrepass(std::vector<RenderItem>& opaque) {
        const auto eligible = std::count_if(opaque.begin(), opaque.end(), takesDepthPrepass);
        // With fewer than two eligible items there is little overlap to save, and the extra
        // geometry pass would be wasted.
        if (!owner->depthPrepass || eligible < 2) {
            return;
        }
        state.colorMask(false);
        state.setEnabled(GL_DEPTH_TEST, true);
        state.depthFunc(GL_LEQUAL);
        state.depthMask(true);
        state.blending(0);
        for (RenderItem& item : opaque) {
            if (!takesDepthPrepass(item)) {
                continue;
            }
            Drawable& object = *item.object;
            const Material& material = *item.material;
            // Only the kind and skinning are set, so items with different materials share the same
            // depth programs.
            ProgramParameters parameters;
            parameters.kind = ProgramParameters::Kind::DepthPrepass;
            parameters.skinning = gl::usesSkinning(object);
            Program& p = context.program(parameters);
            state.useProgram(p.name());
            // These programs never go through setFrameUniforms, and the projection is the one
            // per-frame uniform set for them.
            if (p.frameStamp != frameStamp) {
                p.frameStamp = frameStamp;
                p.set("projectionMatrix", projectionMatrix);
            }
            p.set("modelViewMatrix", viewMatrix * object.matrixWorld());
            context.bindSkinning(p, object);
            // Offset and culled side must match those in draw. With a different offset the colour
            // pass could fail its depth test against the item's own depth.
            state.polygonOffset(material.polygonOffset, material.polygonOffsetFactor,
                                material.polygonOffsetUnits);
            context.applySide(material.side, object.matrixWorld());
            resources.bindGeometry(object.geometry);
            context.drawElements(object, GL_TRIANGLES, item.start, item.count);
            item.prepassed = true;
        }
        // Reopened here because the whole pre-pass ran with colour writes off.
        state.colorMask(true);
    }

    // Draws one frame. The steps depend on each other: matrices before collection, collection
    // before shadows, shadows before their maps are bound, and the pre-pass before the opaque
    // draws.
    void render(Scene& s, Camera& camera) {
        ++frameStamp;
        gl::RenderContext::resetCounters(context.info);
        resources.collectGarbage();
        environments.collectGarbage();
        scene = &s;
        toOutput = toOutputNow();
        // Applies to output frames alone, so render targets and capture faces keep their own size.
        // At scale 1 the output is drawn directly, without the extra step.
        scaledTarget = toOutput && renderScale < 1.0f
                           ? &scaledOutput.target(bufferWidth(), bufferHeight(), renderScale)
                           : nullptr;
        s.updateMatrixWorld();
        // A camera inside a tree relies on that tree being updated: the line above covers the
        // scene's own. A free camera has nobody else to refresh its matrix.
        if (camera.parent() == nullptr) {
            camera.updateMatrixWorld();
        }
        viewMatrix = camera.matrixWorldInverse();
        projectionMatrix = camera.projectionMatrix();
        std::vector<RenderItem> opaque, transparent;
        collect(s, Frustum::fromMatrix(projectionMatrix * viewMatrix), opaque, transparent);
        if (owner->shadowMap.enabled && lights.directionalShadows > 0) {
            shadowMaps.render(context, s, lights, owner->shadowMap);
        } else {
            // Drops maps of earlier frames when shadows are off or no light casts one.
            shadowMaps.clear();
        }
        // Bound after collection and the shadow pass, so drawing goes to the frame's target
        // whatever framebuffer those steps left bound.
        bindCurrentTarget();
        // A background clears colour, depth and stencil even when autoClear is off. With neither,
        // the target keeps its contents and the frame is drawn on top.
        if (s.background) {
            clear(true, true, true, *s.background, 1.0f);
        } else if (owner->autoClear) {
            clear(true, true, true, clearColor, clearAlpha);
        }
        // Each shadow map gets a fixed unit that matches its light's index. A light without a map
        // leaves its unit as it was.
        for (int i = 0; i < lights.directionalShadows; ++i) {
            if (const auto* map =
                    shadowMaps.find(lights.directional[static_cast<std::size_t>(i)]->id())) {
                state.bindTexture(gl::kFirstShadowUnit + i, GL_TEXTURE_2D, map->depth.get());
            }
        }
        // When sorting is off, items are drawn in scene traversal order, with opaque ones still
        // ahead of transparent ones.
        if (owner->sortObjects) {
            // Front to back first: a software rasteriser gains most from early depth rejection.
            std::stable_sort(opaque.begin(), opaque.end(),
                             [](const RenderItem& a, const RenderItem& b) {
                                 if (a.object->renderOrder != b.object->renderOrder)
                                     return a.object->renderOrder < b.object->renderOrder;
                                 if (a.z != b.z)
                                     return a.z < b.z;
                                 // At equal depth, items with the same material end up next to
                                 // each other, which saves program and state changes.
                                 return a.material->id() < b.material->id();
                             });
            std::stable_sort(transparent.begin(), transparent.end(),
                             [](const RenderItem& a, const RenderItem& b) {
                                 if (a.object->renderOrder != b.object->renderOrder)
                                     return a.object->renderOrder < b.object->renderOrder;
                                 // Back to front, since blending needs what lies behind to be
                                 // drawn already. Equal items keep their order, which the two-pass
                                 // double-sided items depend on.
                                 return a.z > b.z;
                             });
        }
        drawDepthPrepass(opaque);
        for (const RenderItem& item : opaque) {
            draw(item);
        }
        for (const RenderItem& item : transparent) {
            draw(item);
        }
        if (target != nullptr) {
            resources.resolve(*target);
        }
        if (scaledTarget != nullptr) {
            // Cleared before binding, so that bindCurrentTarget now selects the real output
            // framebuffer and its full viewport for the stretched copy.
            scaledTarget = nullptr;
            bindCurrentTarget();
            scaledOutput.present(context);
        }
        // The last item may have left writes masked. Opening them keeps later clears and draws
        // from being silently cut off.
        state.depthMask(true);
        state.colorMask(true);
        // The pointer is valid for this call alone; the null checks in the methods above cover its
        // absence.
        scene = nullptr;
        context.info.programs = context.programCount();
        context.info.geometries = resources.geometryCount();
        context.info.textures = resources.textureCount();
        context.info.environments = environments.count();
    }

    // Renders the scene six times, once per cube face, then filters the cube into an environment
    // texture. The clear settings are borrowed for the captures and restored on both the normal
    // and the throwing path.
    std::shared_ptr<Texture> prefilterScene(Scene& s, int size, float near, float far,
                                            const glm::vec3& position) {
        gl::EnvironmentMaps::Capture capture = environments.makeCapture(context, size);
        // The faces as GL lays them out: +x, -x, +y, -y, +z, -z, each seen with its own up.
        static const glm::vec3 looks[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                           {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        static const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1},
                                         {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
        // A 90 degree view with aspect 1 covers exactly one cube face, so six of them meet at the
        // edges without gaps or overlap.
        PerspectiveCamera camera(90.0f, 1.0f, near, far);
        const Color savedColor = clearColor;
        const float savedAlpha = clearAlpha;
        const bool savedAutoClear = owner->autoClear;
        // Black and opaque, with autoClear forced on, so a scene without a background contributes
        // no light from empty directions and no face keeps the contents of an earlier one.
        clearColor = Color(0.0f, 0.0f, 0.0f);
        clearAlpha = 1.0f;
        owner->autoClear = true;
        for (int face = 0; face < 6; ++face) {
            camera.up = ups[face];
            camera.position = position;
            camera.lookAt(position + looks[face]);
            camera.updateMatrixWorld();
            environments.bindFace(context, capture, face);
            // Setting this makes render treat the frame as not being output: faces are captured in
            // linear colour, without tone mapping, and at full size.
            rawTarget = RawTarget{capture.framebuffer.get(), size};
            try {
                render(s, camera);
            } catch (...) {
                // Without this reset, the next draw would still go to the capture's framebuffer,
                // which is released when the capture goes out of scope.
                rawTarget.reset();
                clearColor = savedColor;
                clearAlpha = savedAlpha;
                owner->autoClear = savedAutoClear;
                throw;
            }
        }
        rawTarget.reset();
        clearColor = savedColor;
        clearAlpha = savedAlpha;
        owner->autoClear = savedAutoClear;
        std::shared_ptr<Texture> result = environments.prefilter(context, capture);
        // The raw target is gone by now, so this returns to the caller's render target or to the
        // output.
        bindCurrentTarget();
        return result;
    }
};

// Entry points are loaded before anything else is built, so the failure leaves no GL objects
// behind.
WebGLRenderer::WebGLRenderer(Parameters parameters) {
    std::string error;
    if (!gl::ensureLoaded(&error)) {
        throw std::runtime_error(error);
    }
    _impl = std::make_unique<Impl>(parameters);
    _impl->owner = this;
    _impl->state.reset();
}

WebGLRenderer::~WebGLRenderer() {
    dispose();
}

// Dropping the explicit sizes makes the buffer follow logical size times ratio again.
void WebGLRenderer::setSize(int width, int height) {
    _impl->width = std::max(1, width);
    _impl->height = std::max(1, height);
    _impl->explicitWidth = _impl->explicitHeight = 0;
}

// The ratio is set first because the logical size is derived from it: 1920 pixels at ratio 2 give
// a logical width of 960. The buffer itself uses the exact pixels, so rounding here cannot change
// it.
void WebGLRenderer::setDrawingBufferSize(int pixelWidth, int pixelHeight, float ratio) {
    setPixelRatio(ratio);
    _impl->explicitWidth = std::max(1, pixelWidth);
    _impl->explicitHeight = std::max(1, pixelHeight);
    _impl->width =
        std::max(1, static_cast<int>(std::lround(_impl->explicitWidth / _impl->pixelRatio)));
    _impl->height =
        std::max(1, static_cast<int>(std::lround(_impl->explicitHeight / _impl->pixelRatio)));
}

// A ratio of 0, a negative one or NaN becomes 1, which also keeps the divisions in
// setDrawingBufferSize valid. After an explicit buffer size, changing the ratio leaves the
// buffer's size alone.
void WebGLRenderer::setPixelRatio(float ratio) {
    _impl->pixelRatio = ratio > 0.0f ? ratio : 1.0f;
}
// Takes effect at the next render; 0.1 is raised to 0.25, and 1 disables scaling.
void WebGLRenderer::setRenderScale(float scale) {
    _impl->renderScale = std::clamp(scale, 0.25f, 1.0f);
}
float WebGLRenderer::renderScale() const {
    return _impl->renderScale;
}
float WebGLRenderer::pixelRatio() const {
    return _impl->pixelRatio;
}
int WebGLRenderer::drawingBufferWidth() const {
    return _impl->bufferWidth();
}
int WebGLRenderer::drawingBufferHeight() const {
    return _impl->bufferHeight();
}
void WebGLRenderer::setOutputFramebuffer(unsigned framebuffer) {
    _impl->outputFramebuffer = framebuffer;
}
unsigned WebGLRenderer::outputFramebuffer() const {
    return _impl->outputFramebuffer;
}
void WebGLRenderer::setClearColor(const Color& color, float alpha) {
    _impl->clearColor = color;
    _impl->clearAlpha = std::clamp(alpha, 0.0f, 1.0f);
}
Color WebGLRenderer::clearColor() const {
    return _impl->clearColor;
}
void WebGLRenderer::setClearAlpha(float alpha) {
    _impl->clearAlpha = std::clamp(alpha, 0.0f, 1.0f);
}
float WebGLRenderer::clearAlpha() const {
    return _impl->clearAlpha;
}

// Acts on the current target at once. Between frames no scaled target is set, so an output clear
// reaches the full framebuffer.
void WebGLRenderer::clear(bool color, bool depth, bool stencil) {
    _impl->clear(color, depth, stencil, _impl->clearColor, _impl->clearAlpha);
}

std::shared_ptr<Texture> WebGLRenderer::prefilterScene(Scene& scene, int size, float near,
                                                       float far, const glm::vec3& position) {
    return _impl->prefilterScene(scene, size, near, far, position);
}

std::shared_ptr<Texture>
WebGLRenderer::prefilterEquirectangular(const std::shared_ptr<Texture>& image) {
    std::shared_ptr<Texture> result =
        _impl->environments.fromEquirectangular(_impl->context, image);
    // Makes the caller's target current again, whatever the filtering left bound.
    _impl->bindCurrentTarget();
    return result;
}

// Binds at once, not at the next render, so that clear calls and direct GL use see the new target.
// Null goes back to the output.
void WebGLRenderer::setRenderTarget(WebGLRenderTarget* target) {
    _impl->target = target;
    _impl->bindCurrentTarget();
}

WebGLRenderTarget* WebGLRenderer::renderTarget() const {
    return _impl->target;
}

void WebGLRenderer::render(Scene& scene, Camera& camera) {
    _impl->render(scene, camera);
}

// A zero or negative size gives an empty result without touching GL. Otherwise the size is 4 bytes
// per pixel: 3 by 2 pixels take 24 bytes.
std::vector<std::uint8_t> WebGLRenderer::readPixels(int x, int y, int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(std::max(0, width)) *
                                     static_cast<std::size_t>(std::max(0, height)) * 4);
    if (pixels.empty()) {
        return pixels;
    }
    GLuint framebuffer = _impl->outputFramebuffer;
    if (_impl->target != nullptr) {
        // Reads the resolve framebuffer, not the one drawn to, because multisampled buffers cannot
        // be read directly. render resolves the target at its end.
        framebuffer = _impl->resources.target(*_impl->target).resolveFramebuffer;
    }
    // Binds the read side alone, so the framebuffer for drawing stays as it was.
    _impl->state.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // RGBA8 rows are multiples of 4 bytes, so this alignment adds no padding and the rows fill the
    // vector exactly.
    api().PixelStorei(GL_PACK_ALIGNMENT, 4);
    api().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Gives an empty vector, not an error, when no target is set, when the target holds bytes, or when
// the size is not positive.
std::vector<float> WebGLRenderer::readFloatPixels(int x, int y, int width, int height) {
    if (_impl->target == nullptr || _impl->target->type() == TextureDataType::UnsignedByte ||
        width <= 0 || height <= 0) {
        return {};
    }
    std::vector<float> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              4);
    _impl->state.bindFramebuffer(GL_READ_FRAMEBUFFER,
                                 _impl->resources.target(*_impl->target).resolveFramebuffer);
    api().PixelStorei(GL_PACK_ALIGNMENT, 4);
    api().ReadPixels(x, y, width, height, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

const WebGLRenderer::Info& WebGLRenderer::info() const {
    return _impl->context.info;
}

void WebGLRenderer::resetState() {
    _impl->state.reset();
}

void WebGLRenderer::rebindOutputFramebuffer() {
    _impl->bindCurrentTarget();
}

void WebGLRenderer::forgetFramebufferBindings() {
    _impl->state.forgetFramebufferBindings();
}

void WebGLRenderer::forgetViewportAndScissor() {
    _impl->state.forgetViewportAndScissor();
}

// Leaves the implementation object in place, so it can be called explicitly and then again by the
// destructor. The GL context must be current, as objects are deleted here.
void WebGLRenderer::dispose() {
    if (!_impl) {
        return;
    }
    _impl->context.clear();
    _impl->shadowMaps.clear();
    _impl->environments.clear();
    _impl->scaledOutput.clear();
    _impl->resources.clear();
    _impl->state.reset();
}

} // namespace scene3d
