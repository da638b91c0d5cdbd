#pragma once

#include "scene3d/renderers/gl/gl_handle.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace scene3d::gl {

// Fixed attribute slots shared by every program, so one vertex array per
// geometry serves them all.
enum AttributeLocation : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kSkinIndex = 4,
    kSkinWeight = 5
};

// Fixed texture units by role, so a texture stays bound across programs.
enum TextureUnit : int {
    kMapUnit = 0,
    kAlphaMapUnit = 1,
    kEmissiveMapUnit = 2,
    kNormalMapUnit = 3,
    kMetalnessRoughnessMapUnit = 4,
    kAoMapUnit = 5,
    kFirstShadowUnit = 6, // one per shadow-casting directional light, up to kMaxShadows
    kEnvMapUnit = 12,
    kBoneTextureUnit = 13,
    kPassSourceUnit = 14, // the source of the environment map passes
    kUploadUnit = 15,     // uploads, so material bindings on the low units stay valid
};
constexpr int kMaxShadows = kEnvMapUnit - kFirstShadowUnit;

// What decides a program's source: material kind, maps, lights, fog, output.
struct ProgramParameters {
    enum class Kind { Basic, Lambert, Phong, Standard, Points, Line, Depth, DepthPrepass };
    bool skinning = false;
    bool envMap = false;
    bool envMapPerVertex = false; // a rough dielectric's image-based light, per vertex
    Kind kind = Kind::Basic;
    bool map = false, alphaMap = false, emissiveMap = false, normalMap = false,
         metalnessRoughnessMap = false, aoMap = false;
    int vertexColors = 0;
    bool flatShading = false;
    bool doubleSided = false;
    bool backSided = false;
    int fog = 0; // 0 none, 1 linear, 2 exponential squared
    bool toneMapping = false;
    bool outputSrgb = false;
    int numDirectional = 0, numPoint = 0, numSpot = 0, numHemisphere = 0;
    int numDirectionalShadows = 0; // the first lights of the directional list cast them
    int shadowType = 0;            // 0 basic, 1 PCF, 2 PCF soft
    bool sizeAttenuation = false;
    bool alphaTest = false;
    bool opaque = true;

    bool lit() const {
        return kind == Kind::Lambert || kind == Kind::Phong || kind == Kind::Standard;
    }
    bool usesUv() const {
        return map || alphaMap || emissiveMap || normalMap || metalnessRoughnessMap || aoMap;
    }
    std::string key() const;
};

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    // Sampler uniforms and their texture units.
    std::vector<std::pair<std::string, int>> samplers;
};

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Program {
public:
    // Throws std::runtime_error with the compiler's log when the program does not build.
    explicit Program(const ProgramParameters& parameters);
    explicit Program(const ShaderSource& source);

    GLuint name() const { return _program.get(); }
    std::uint64_t id() const { return _id; }
    GLint location(std::string_view uniform);

    void set(std::string_view uniform, float v) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform1f(l, v);
    }
    void set(std::string_view uniform, int v) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform1i(l, v);
    }
    void set(std::string_view uniform, const glm::vec2& v) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform2f(l, v.x, v.y);
    }
    void set(std::string_view uniform, const glm::vec3& v) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform3f(l, v.x, v.y, v.z);
    }
    void set(std::string_view uniform, const glm::vec4& v) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform4f(l, v.x, v.y, v.z, v.w);
    }
    void set(std::string_view uniform, const glm::mat3& m) {
        if (GLint l = location(uniform); l >= 0)
            api().UniformMatrix3fv(l, 1, GL_FALSE, &m[0][0]);
    }
    void set(std::string_view uniform, const glm::vec3* v, int count) {
        if (GLint l = location(uniform); l >= 0)
            api().Uniform3fv(l, count, &v[0].x);
    }
    void set(std::string_view uniform, const glm::mat4& m) {
        if (GLint l = location(uniform); l >= 0)
            api().UniformMatrix4fv(l, 1, GL_FALSE, &m[0][0]);
    }

    // Frame stamp of the last time the per-frame uniforms were set.
    std::uint64_t frameStamp = 0;
    // Units the program's samplers use, assigned once at link time.
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> samplerUnits;

private:
    ProgramName _program;
    std::uint64_t _id;
    std::unordered_map<std::string, GLint, StringHash, std::equal_to<>> _locations;
};

} // namespace scene3d::gl
