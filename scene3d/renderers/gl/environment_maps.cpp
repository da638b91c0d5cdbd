/*
 * Turns an environment into a Map: a cube whose mips are blurred for rising roughness, plus nine
 * irradiance coefficients. makeCapture allocates a half-float cube to draw into,
 * drawEquirectangular can fill it from an image, and build derives the Map from it. Results sit in
 * _maps by texture id: prefilter and fromEquirectangular file them under a new GPU-only texture
 * that stands for the map, while get builds them for images on demand and again when the version
 * changes. Entries refer to their texture weakly, and collectGarbage removes those whose texture
 * is gone.
 */
#include "scene3d/renderers/gl/environment_maps.h"

#include "scene3d/renderers/gl/render_context.h"
#include "scene3d/textures/texture.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace scene3d::gl {
namespace {

// Face size at which the prefiltered mip chain stops; build derives the level count from it.
constexpr int kSmallestFace = 4;
// Samples for a texel of the prefiltered cube. Level 0 has roughness 0 and takes a single lookup
// instead.
constexpr int kSamples = 128;

// The direction of a texel of cube face `face`, GL's face layout: window x
// and y of the face are the face's s and t.
const char* kCubeDirection = R"(
uniform int face;
uniform float faceSize;
vec3 cubeDirection() {
    vec2 st = gl_FragCoord.xy / faceSize * 2.0 - 1.0;
    vec3 d;
    if (face == 0) d = vec3(1.0, -st.y, -st.x);
    else if (face == 1) d = vec3(-1.0, -st.y, st.x);
    else if (face == 2) d = vec3(st.x, 1.0, st.y);
    else if (face == 3) d = vec3(st.x, -1.0, -st.y);
    else if (face == 4) d = vec3(st.x, -st.y, 1.0);
    else d = vec3(-st.x, -st.y, -1.0);
    return normalize(d);
}
)";

// GGX importance sampling with the source's mips chosen per sample by the
// sample's solid angle (filtered importance sampling), so few samples do.
const char* kPrefilterFragment = R"(
#define PI 3.141592653589793
uniform samplerCube source;
uniform float roughness;
uniform float sourceSize;
uniform int sampleCount;
out vec4 fragColor;
float radicalInverse(uint bits) {
    bits = (bits << 16u) | (bits >> 16u);
    bits = ((bits & 0x55555555u) << 1u) | ((bits & 0xAAAAAAAAu) >> 1u);
    bits = ((bits & 0x33333333u) << 2u) | ((bits & 0xCCCCCCCCu) >> 2u);
    bits = ((bits & 0x0F0F0F0Fu) << 4u) | ((bits & 0xF0F0F0F0u) >> 4u);
    bits = ((bits & 0x00FF00FFu) << 8u) | ((bits & 0xFF00FF00u) >> 8u);
    return float(bits) * 2.3283064365386963e-10;
}
void main() {
    vec3 N = cubeDirection();
    if (roughness <= 0.0) {
        fragColor = vec4(textureLod(source, N, 0.0).rgb, 1.0);
        return;
    }
    float a = roughness * roughness;
    float a2 = a * a;
    vec3 up = abs(N.z) < 0.999 ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
    vec3 T = normalize(cross(up, N));
    vec3 B = cross(N, T);
    float texelSolidAngle = 4.0 * PI / (6.0 * sourceSize * sourceSize);
    vec3 sum = vec3(0.0);
    float weight = 0.0;
    for (int i = 0; i < sampleCount; ++i) {
        vec2 xi = vec2(float(i) / float(sampleCount), radicalInverse(uint(i)));
        float phi = 2.0 * PI * xi.x;
        float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (a2 - 1.0) * xi.y));
        float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
        vec3 H = T * (sinTheta * cos(phi)) + B * (sinTheta * sin(phi)) + N * cosTheta;
        vec3 L = 2.0 * dot(N, H) * H - N;
        float NdotL = dot(N, L);
        if (NdotL > 0.0) {
            float d = cosTheta * cosTheta * (a2 - 1.0) + 1.0;
            float pdf = a2 / (PI * d * d) * 0.25;
            float sampleSolidAngle = 1.0 / (float(sampleCount) * pdf + 1e-6);
            float lod = max(0.5 * log2(sampleSolidAngle / texelSolidAngle) + 1.0, 0.0);
            sum += textureLod(source, L, lod).rgb * NdotL;
            weight += NdotL;
        }
    }
    fragColor = vec4(sum / max(weight, 1e-6), 1.0);
}
)";

// Longitude becomes u and latitude v: direction (1, 0, 0) reads (0.5, 0.5), (0, 0, 1) reads (0.75,
// 0.5) and straight up reads v = 1. The clamp is there because asin is undefined if rounding
// pushes d.y past 1.
const char* kEquirectangularFragment = R"(
#define PI 3.141592653589793
uniform sampler2D equirectangular;
out vec4 fragColor;
void main() {
    vec3 d = cubeDirection();
    vec2 uv = vec2(atan(d.z, d.x) / (2.0 * PI) + 0.5, asin(clamp(d.y, -1.0, 1.0)) / PI + 0.5);
    fragColor = vec4(texture(equirectangular, uv).rgb, 1.0);
}
)";

// Builds a full-screen pass from a fragment body. The version line has to come first in GLSL, and
// cubeDirection has to stand before the body that calls it. It brings in the uniforms face and
// faceSize, which the drawing code must set, and the source texture is expected on
// kPassSourceUnit.
std::unique_ptr<Program> passProgram(const char* fragment, const char* sampler) {
    ShaderSource source;
    source.vertex = RenderContext::fullScreenVertexShader();
    source.fragment =
        std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") +
        kCubeDirection + fragment;
    source.samplers.emplace_back(sampler, kPassSourceUnit);
    return std::make_unique<Program>(source);
}

// Levels in a full chain down to 1 x 1: 256 gives 9, 16 gives 5 and 1 gives 1.
int mipCount(int size) {
    return std::bit_width(static_cast<unsigned>(size));
}

// Nine SH coefficients of the radiance on a face texel grid, turned into
// irradiance (cosine lobe convolved) with the basis constants folded in.
std::array<glm::vec3, 9> irradianceFrom(const std::vector<std::vector<float>>& faces, int size) {
    std::array<glm::vec3, 9> sh{};
    double totalWeight = 0.0;
    for (int face = 0; face < 6; ++face) {
        const std::vector<float>& texels = faces[static_cast<std::size_t>(face)];
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Sampling at texel centres keeps the grid symmetric: with size 16, s runs from
                // -0.9375 to 0.9375.
                const float s =
                    (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                const float t =
                    (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
                glm::vec3 d;
                // These directions repeat kCubeDirection in the shader source. The two must change
                // together, or the irradiance would be turned against the reflections.
                switch (face) {
                case 0:
                    d = {1.0f, -t, -s};
                    break;
                case 1:
                    d = {-1.0f, -t, s};
                    break;
                case 2:
                    d = {s, 1.0f, t};
                    break;
                case 3:
                    d = {s, -1.0f, -t};
                    break;
                case 4:
                    d = {s, -t, 1.0f};
                    break;
                default:
                    d = {-s, -t, -1.0f};
                    break;
                }
                const float lengthSquared = glm::dot(d, d);
                // Texels near a face's edge cover less of the sphere. The relative solid angle is
                // one over the distance cubed: 1 at the face centre, and about 0.19 at a corner,
                // where the squared distance is 3.
                const float weight = 1.0f / (lengthSquared * std::sqrt(lengthSquared));
                d = glm::normalize(d);
                // Texels are four floats in the row order ReadPixels delivers; alpha is not used.
                const float* texel = texels.data() + (static_cast<std::size_t>(y) * size + x) * 4;
                const glm::vec3 radiance = glm::vec3(texel[0], texel[1], texel[2]) * weight;
                // The order is the constant term, then y, z, x, then the five quadratic terms.
                // Code that evaluates the coefficients has to use the same order.
                const float basis[9] = {1.0f,
                                        d.y,
                                        d.z,
                                        d.x,
                                        d.x * d.y,
                                        d.y * d.z,
                                        3.0f * d.z * d.z - 1.0f,
                                        d.x * d.z,
                                        d.x * d.x - d.y * d.y};
                const float constants[9] = {0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                                            1.092548f, 0.315392f, 1.092548f, 0.546274f};
                for (int i = 0; i < 9; ++i) {
                    sh[static_cast<std::size_t>(i)] += radiance * (basis[i] * constants[i]);
                }
                totalWeight += weight;
            }
        }
    }
    // Solid angles normalised to the whole sphere, then the cosine lobe (pi, 2pi/3, pi/4)
    // and the basis constant once more for the evaluation.
    constexpr float pi = std::numbers::pi_v<float>;
    // The weights are relative, so they are scaled to add up to the sphere's 4 pi whatever the
    // grid size.
    const float toSphere = static_cast<float>(4.0 * std::numbers::pi / totalWeight);
    const float lobe[9] = {pi,     2 * pi / 3, 2 * pi / 3, 2 * pi / 3, pi / 4,
                           pi / 4, pi / 4,     pi / 4,     pi / 4};
    // Must stay equal to the table used in the projection above. With this second factor folded
    // in, evaluation needs just the bare polynomials.
    const float constants[9] = {0.282095f, 0.488603f, 0.488603f, 0.488603f, 1.092548f,
                                1.092548f, 0.315392f, 1.092548f, 0.546274f};
    for (int i = 0; i < 9; ++i) {
        // For a uniform radiance of 1, coefficient 0 comes to 4 pi * 0.282095 * pi * 0.282095,
        // which is pi, the irradiance of a uniform white surrounding.
        sh[static_cast<std::size_t>(i)] *= toSphere * lobe[i] * constants[i];
    }
    return sh;
}

} // namespace

EnvironmentMaps::EnvironmentMaps() = default;
EnvironmentMaps::~EnvironmentMaps() = default;

EnvironmentMaps::Capture EnvironmentMaps::makeCapture(RenderContext& context, int size) {
    const Api& g = api();
    Capture capture;
    capture.size = size;
    capture.cube = TextureName(genTexture());
    context.state.selectTexture(kUploadUnit, GL_TEXTURE_CUBE_MAP, capture.cube.get());
    // Storage is allocated for the full mip chain, although drawing fills level 0 alone, because
    // build generates the rest and samples it.
    g.TexStorage2D(GL_TEXTURE_CUBE_MAP, mipCount(size), GL_RGBA16F, size, size);
    g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    capture.depth = Renderbuffer(genRenderbuffer());
    g.BindRenderbuffer(GL_RENDERBUFFER, capture.depth.get());
    g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size, size);
    capture.framebuffer = Framebuffer(genFramebuffer());
    // Attaches a first face and leaves the framebuffer bound, which both the depth attachment and
    // the completeness check below rely on. Depth is attached once and stays as bindFace switches
    // faces.
    bindFace(context, capture, 0);
    g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              capture.depth.get());
    // OpenGL ES 3.0 does not promise that half-float textures can be drawn into, so this can fail
    // on a valid context. fromImage catches the exception; other callers have to expect it.
    if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("This context cannot draw into half-float cube maps");
    }
    return capture;
}

void EnvironmentMaps::bindFace(RenderContext& context, Capture& capture, int face) {
    context.state.bindFramebuffer(GL_FRAMEBUFFER, capture.framebuffer.get());
    // Replaces the colour attachment with level 0 of the given face, so the same framebuffer and
    // depth buffer serve the six faces in turn.
    api().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                               capture.cube.get(), 0);
}

void EnvironmentMaps::drawEquirectangular(RenderContext& context,
                                          const std::shared_ptr<Texture>& image, Capture& capture) {
    // Compiled on first use and kept for later images.
    if (!_equirectangular) {
        _equirectangular = passProgram(kEquirectangularFragment, "equirectangular");
    }
    GlState& state = context.state;
    state.bindTexture(kPassSourceUnit, GL_TEXTURE_2D, context.resources.texture(image));
    state.useProgram(_equirectangular->name());
    _equirectangular->set("faceSize", static_cast<float>(capture.size));
    for (int face = 0; face < 6; ++face) {
        bindFace(context, capture, face);
        // The viewport must equal the faceSize uniform, since cubeDirection divides the window
        // position by it.
        state.viewport(0, 0, capture.size, capture.size);
        _equirectangular->set("face", face);
        context.drawFullScreen();
    }
}

EnvironmentMaps::Map EnvironmentMaps::build(RenderContext& context, Capture& capture) {
    const Api& g = api();
    GlState& state = context.state;
    state.selectTexture(kPassSourceUnit, GL_TEXTURE_CUBE_MAP, capture.cube.get());
    // The faces must be fully drawn by now. The mips made here feed both the prefilter's blurred
    // lookups and the irradiance readback.
    g.GenerateMipmap(GL_TEXTURE_CUBE_MAP);

    Map map;
    map.size = capture.size;
    // A 256 face gives 9 - 3 + 1 = 7 levels, from 256 down to 4; a 16 face gives 3. The maximum
    // keeps one level for faces smaller than kSmallestFace.
    const int levels = std::max(1, mipCount(capture.size) - mipCount(kSmallestFace) + 1);
    map.maxMip = levels - 1;
    map.cube = TextureName(genTexture());
    // Selected on kUploadUnit so the capture stays bound on kPassSourceUnit, where the prefilter
    // shader reads it.
    state.selectTexture(kUploadUnit, GL_TEXTURE_CUBE_MAP, map.cube.get());
    g.TexStorage2D(GL_TEXTURE_CUBE_MAP, levels, GL_RGBA16F, capture.size, capture.size);
    g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);

    if (!_prefilter) {
        _prefilter = passProgram(kPrefilterFragment, "source");
    }
    state.useProgram(_prefilter->name());
    // From this the shader gets the solid angle of a source texel. A sample that stands for a
    // wider angle reads a higher mip, which keeps small bright spots from showing up as speckles.
    _prefilter->set("sourceSize", static_cast<float>(capture.size));
    _prefilter->set("sampleCount", kSamples);
    Framebuffer target(genFramebuffer());
    state.bindFramebuffer(GL_FRAMEBUFFER, target.get());
    for (int level = 0; level < levels; ++level) {
        const int faceSize = std::max(1, capture.size >> level);
        // Roughness rises evenly with the level: with maxMip 6, level 3 holds 0.5. Shading code
        // must choose its level the same way. The maximum avoids dividing by zero when there is a
        // single level.
        _prefilter->set("roughness",
                        static_cast<float>(level) / static_cast<float>(std::max(1, map.maxMip)));
        _prefilter->set("faceSize", static_cast<float>(faceSize));
        state.viewport(0, 0, faceSize, faceSize);
        for (int face = 0; face < 6; ++face) {
            // Draws into the new cube while sampling the capture. They are separate textures
            // because reading a texture that is also being drawn into is undefined in GL.
            g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                   static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                                   map.cube.get(), level);
            _prefilter->set("face", face);
            context.drawFullScreen();
        }
    }

    // Irradiance from a small mip of the capture: low frequencies are all it needs.
    const int shLevel = std::max(0, mipCount(capture.size) - mipCount(16));
    // A 256 capture reads level 9 - 5 = 4, which is 16 x 16; captures of 16 or less read level 0
    // at their own size.
    const int shSize = std::max(1, capture.size >> shLevel);
    std::vector<std::vector<float>> faces(6);
    for (int face = 0; face < 6; ++face) {
        // The target framebuffer is used again, now with a mip of the capture attached for
        // reading.
        g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face),
                               capture.cube.get(), shLevel);
        state.bindFramebuffer(GL_READ_FRAMEBUFFER, target.get());
        faces[static_cast<std::size_t>(face)].resize(static_cast<std::size_t>(shSize) * shSize * 4);
        g.PixelStorei(GL_PACK_ALIGNMENT, 4);
        // Waits for the GPU to finish the capture, so building a map stalls the calling thread.
        // Rows of four floats per texel fit the pack alignment without padding, as irradianceFrom
        // expects.
        g.ReadPixels(0, 0, shSize, shSize, GL_RGBA, GL_FLOAT,
                     faces[static_cast<std::size_t>(face)].data());
    }
    map.irradiance = irradianceFrom(faces, shSize);
    // target is deleted on return and GL may hand its name out again, so the tracked bindings must
    // not be trusted to match after this.
    context.state.forgetFramebufferBindings();
    return map;
}

// The returned texture stands for the map and holds no pixels for the CPU. The caller keeps it
// alive: _maps has a weak reference, so once it is released the next collectGarbage drops the map.
std::shared_ptr<Texture> EnvironmentMaps::prefilter(RenderContext& context, Capture& capture) {
    Map map = build(context, capture);
    auto texture = Texture::gpuOnly(TextureMapping::CubeUVReflection, map.size, map.size);
    map.source = texture;
    map.version = texture->version();
    _maps.emplace(texture->id(), std::move(map));
    return texture;
}

EnvironmentMaps::Map EnvironmentMaps::fromImage(RenderContext& context,
                                                const std::shared_ptr<Texture>& image) {
    Map map;
    try {
        // An image spans 360 degrees across its width and a face 90, hence the quarter, rounded
        // down to a power of two: width 1000 gives 250 and then 128, while 2048 gives 512, which
        // is clamped to 256.
        int size = static_cast<int>(
            std::bit_floor(static_cast<unsigned>(std::max(1, image->width() / 4))));
        size = std::clamp(size, 16, 256);
        Capture capture = makeCapture(context, size);
        drawEquirectangular(context, image, capture);
        map = build(context, capture);
    } catch (const std::runtime_error&) {
        map = Map{}; // remembered as empty: not tried again for this version
    }
    // Needed after a failure as well: the capture's framebuffer was bound inside the try block and
    // is gone by now.
    context.state.forgetFramebufferBindings();
    return map;
}

std::shared_ptr<Texture>
EnvironmentMaps::fromEquirectangular(RenderContext& context,
                                     const std::shared_ptr<Texture>& image) {
    if (!isEquirectangularImage(image)) {
        return nullptr;
    }
    Map map = fromImage(context, image);
    // An empty cube means the build failed. Nothing is stored here, so another call tries again,
    // unlike get, which remembers the failure.
    if (!map.cube) {
        return nullptr;
    }
    auto texture = Texture::gpuOnly(TextureMapping::CubeUVReflection, map.size, map.size);
    map.source = texture;
    map.version = texture->version();
    _maps.emplace(texture->id(), std::move(map));
    return texture;
}

// Accepts images whose pixels are held on the CPU side; render target textures are turned away
// even with the right mapping.
bool EnvironmentMaps::isEquirectangularImage(const std::shared_ptr<Texture>& texture) {
    return texture && texture->mapping == TextureMapping::EquirectangularReflection &&
           !texture->isRenderTargetTexture() && !texture->data().empty();
}

// The result points into _maps and may be null, so callers should not hold it across
// collectGarbage.
const EnvironmentMaps::Map* EnvironmentMaps::get(RenderContext& context,
                                                 const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return nullptr;
    }
    auto it = _maps.find(texture->id());
    // Such a texture is the handle of a finished map with no image to rebuild from, so it is
    // looked up and never built here.
    if (texture->mapping == TextureMapping::CubeUVReflection) {
        return it != _maps.end() ? &it->second : nullptr;
    }
    if (!isEquirectangularImage(texture)) {
        return nullptr;
    }
    if (it == _maps.end() || it->second.version != texture->version()) {
        Map map = fromImage(context, texture);
        map.source = texture;
        map.version = texture->version();
        // insert_or_assign replaces the entry of an older version; emplace would keep the outdated
        // map.
        it = _maps.insert_or_assign(texture->id(), std::move(map)).first;
    }
    // Failed builds are stored with an empty cube and reported as null, without another attempt
    // until the image's version changes.
    return it->second.cube ? &it->second : nullptr;
}

void EnvironmentMaps::collectGarbage() {
    // Erasing an entry also drops its Map, so this belongs where no pointer from get is still in
    // use.
    std::erase_if(_maps, [](const auto& entry) { return entry.second.source.expired(); });
}

} // namespace scene3d::gl
