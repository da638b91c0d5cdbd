/*
 * Draws a depth map for each directional light that casts shadows, and skips the drawing when
 * nothing that shapes the map has changed. For each light, render() makes storage if needed, aims
 * the shadow camera, collects the casters in its view and hashes them into a signature. When that
 * equals the stored signature the old map is kept; otherwise the casters are drawn with a depth
 * program. Maps are kept by light id, so render() has to run before find() can return a light's
 * map. The GL state a pass changes is not restored, so later drawing must set its own.
 */
#include "scene3d/renderers/gl/shadow_maps.h"

#include "scene3d/lights/directional_light.h"
#include "scene3d/math/frustum.h"
#include "scene3d/objects/drawable.h"
#include "scene3d/objects/skinned_mesh.h"
#include "scene3d/renderers/gl/frame_lights.h"
#include "scene3d/renderers/gl/render_context.h"

namespace scene3d::gl {
namespace {

// Leaves map.filter at -1, which matches no GL filter, so render() sets the texture's filters
// right after. The compare mode makes a shadow lookup return the result of a depth test rather
// than the depth.
void makeStorage(RenderContext& context, ShadowMaps::Map& map, glm::ivec2 size) {
    const Api& g = api();
    map.depth = TextureName(genTexture());
    context.state.selectTexture(kUploadUnit, GL_TEXTURE_2D, map.depth.get());
    g.TexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size.x, size.y);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    map.framebuffer = Framebuffer(genFramebuffer());
    context.state.bindFramebuffer(GL_FRAMEBUFFER, map.framebuffer.get());
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.depth.get(), 0);
    const GLenum none = GL_NONE;
    g.DrawBuffers(1, &none);
    g.ReadBuffer(GL_NONE);
    map.size = size;
    map.filter = -1;
}

// Front-side materials draw their back faces into the map (as three.js does)
// so lit faces do not shadow themselves.
Side shadowSide(const Material& material) {
    if (material.shadowSide) {
        return *material.shadowSide;
    }
    return material.side == Side::Front  ? Side::Back
           : material.side == Side::Back ? Side::Front
                                         : Side::Double;
}

// A skinned mesh supplies its own sphere because bones can carry vertices outside the sphere of
// the undeformed geometry. Either sphere is in local space, so the caller transforms it.
const Sphere& cullingSphere(Drawable& object) {
    return object.type() == ObjectType::SkinnedMesh
               ? static_cast<SkinnedMesh&>(object).boundingSphere()
               : object.geometry->boundingSphere();
}

// Side and skinning are worked out once, so the signature and the draw use the same values. The
// object pointer is borrowed from the scene.
struct Caster {
    Drawable* object;
    Side side;
    bool skinning;
};

// FNV-1a over the bytes of what decides a map's content.
class Signature {
public:
    // Hashes raw bytes, so T has to be a plain value without padding or pointers to its real
    // content. Order counts: adding 1 then 2 gives another hash than 2 then 1.
    template <class T> void add(const T& value) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            _hash = (_hash ^ bytes[i]) * 1099511628211ull;
        }
    }
    template <class T> void addAll(const std::vector<T>& values) {
        for (const T& value : values) {
            add(value);
        }
    }
    std::uint64_t value() const { return _hash; }

private:
    std::uint64_t _hash = 14695981039346656037ull;
};

// Versions stand in for the vertex data, so an edit is noticed just when it raises the version.
// Normals, colours and texture coordinates do not shape a depth map and are left out.
void addGeometry(Signature& signature, const BufferGeometry& geometry) {
    signature.add(geometry.id());
    signature.add(geometry.disposeVersion());
    signature.add(geometry.indexVersion());
    signature.add(geometry.drawRange.start);
    signature.add(geometry.drawRange.count);
    for (const char* name : {"position", "skinIndex", "skinWeight"}) {
        if (const BufferAttribute* attribute = geometry.attribute(name)) {
            signature.add(attribute->version);
        }
    }
}

std::vector<Caster> castersInView(Object3D& root, const Frustum& frustum) {
    std::vector<Caster> casters;
    root.traverseVisible([&](Object3D& node) {
        if (!node.isMesh() || !node.castShadow) {
            return;
        }
        auto& object = static_cast<Drawable&>(node);
        if (!object.geometry || object.materials.empty() ||
            !object.geometry->hasAttribute("position")) {
            return;
        }
        if (object.frustumCulled &&
            !frustum.intersectsSphere(cullingSphere(object).transformed(object.matrixWorld()))) {
            return;
        }
        // The first material decides visibility and side for the whole object, which is drawn once
        // over all its elements.
        const Material& material = *object.materials.front();
        if (!material.visible) {
            return;
        }
        casters.push_back({&object, shadowSide(material), usesSkinning(object)});
    });
    return casters;
}

// Casters are hashed in traversal order, so one that enters, leaves or moves changes the result.
// The light's colour is absent because it does not affect depth.
std::uint64_t signatureOf(const DirectionalLight& light, const glm::mat4& viewProjection,
                          glm::ivec2 size, const std::vector<Caster>& casters) {
    Signature signature;
    signature.add(light.id());
    signature.add(viewProjection);
    signature.add(size);
    for (const Caster& caster : casters) {
        signature.add(caster.object->id());
        signature.add(caster.object->matrixWorld());
        signature.add(caster.side);
        addGeometry(signature, *caster.object->geometry);
        if (caster.skinning) {
            const auto& mesh = static_cast<const SkinnedMesh&>(*caster.object);
            signature.add(mesh.bindMatrix());
            signature.add(mesh.bindMode);
            signature.addAll(mesh.skeleton->boneMatrices());
        }
    }
    return signature.value();
}

} // namespace

// The pointer stays good until render() drops the light's entry or clear() runs; inserting other
// lights does not move it.
const ShadowMaps::Map* ShadowMaps::find(std::uint64_t lightId) const {
    auto it = _maps.find(lightId);
    return it != _maps.end() ? &it->second : nullptr;
}

void ShadowMaps::render(RenderContext& context, Object3D& root, const FrameLights& lights,
                        WebGLRenderer::ShadowMapSettings& settings) {
    for (auto& [id, map] : _maps) {
        map.used = false;
    }
    const bool forced = settings.needsUpdate;
    // Cleared at once, so one request forces every map in this call and none in the next.
    settings.needsUpdate = false;
    GlState& state = context.state;
    const int filter = settings.type == ShadowMapType::Basic ? GL_NEAREST : GL_LINEAR;
    for (int i = 0; i < lights.directionalShadows; ++i) {
        DirectionalLight& light = *lights.directional[static_cast<std::size_t>(i)];
        Map& map = _maps[light.id()];
        map.used = true;
        const glm::ivec2 size = glm::max(light.shadow.mapSize, glm::ivec2(1));
        if (!map.depth || map.size != size) {
            makeStorage(context, map, size);
            map.signature = 0;
        }
        // Filtering belongs to the texture, not its content, so a change of shadow type is applied
        // without drawing the map again.
        if (map.filter != filter) {
            state.selectTexture(kUploadUnit, GL_TEXTURE_2D, map.depth.get());
            api().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            api().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            map.filter = filter;
        }
        OrthographicCamera& camera = light.shadow.camera;
        camera.position = light.getWorldPosition();
        camera.lookAt(light.target().getWorldPosition());
        camera.updateMatrixWorld();
        const glm::mat4 viewProjection = camera.projectionMatrix() * camera.matrixWorldInverse();
        // Columns are listed in turn, the last being the offset: a clip x of -1 becomes 0.5 * -1 +
        // 0.5 = 0, and 1 becomes 1.
        const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
        map.matrix = bias * viewProjection;
        if (!settings.autoUpdate && !forced) {
            continue;
        }
        const std::vector<Caster> casters =
            castersInView(root, Frustum::fromMatrix(viewProjection));
        const std::uint64_t signature = signatureOf(light, viewProjection, size, casters);
        // A fresh map is signed 0: the first pass always draws.
        if (!forced && map.signature == signature && map.signature != 0) {
            continue;
        }
        map.signature = signature;
        ++context.info.shadowMapUpdates;
        state.bindFramebuffer(GL_FRAMEBUFFER, map.framebuffer.get());
        state.viewport(0, 0, size.x, size.y);
        // Clear obeys both the scissor box and the depth mask, so both are set before it; left
        // over from earlier drawing, either could keep old depth in the map.
        state.setEnabled(GL_SCISSOR_TEST, false);
        state.depthMask(true);
        api().Clear(GL_DEPTH_BUFFER_BIT);
        state.setEnabled(GL_DEPTH_TEST, true);
        state.depthFunc(GL_LEQUAL);
        state.colorMask(false);
        state.blending(0);
        state.polygonOffset(false, 0, 0);
        for (const Caster& caster : casters) {
            Drawable& object = *caster.object;
            ProgramParameters parameters;
            parameters.kind = ProgramParameters::Kind::Depth;
            parameters.skinning = caster.skinning;
            Program& depth = context.program(parameters);
            state.useProgram(depth.name());
            depth.set("lightViewProjection", viewProjection);
            context.bindSkinning(depth, object);
            context.applySide(caster.side, object.matrixWorld());
            depth.set("modelMatrix", object.matrixWorld());
            context.resources.bindGeometry(object.geometry);
            context.drawElements(object, GL_TRIANGLES, 0, object.geometry->elementCount());
        }
    }
    // A light that no longer casts shadows was not marked in the loop, so its map goes here; if it
    // casts again later, it starts with a fresh one.
    std::erase_if(_maps, [](const auto& entry) { return !entry.second.used; });
}

} // namespace scene3d::gl
