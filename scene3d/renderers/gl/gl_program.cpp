/*
 * Builds a GL program from generated shader text and answers uniform lookups from a cache.
 * Construction compiles both stages, fixes the attribute slots, links, then assigns the texture
 * units; it needs a loaded table and a current context.
 */
#include "scene3d/renderers/gl/gl_program.h"

#include "scene3d/renderers/gl/shader_source.h"

#include <atomic>
#include <stdexcept>
#include <vector>

namespace scene3d::gl {
namespace {

// Unlike GL names, which a driver may reuse after deletion, these ids are not handed out again.
std::atomic<std::uint64_t> g_nextProgramId{1};

// Returns a shader the caller must delete. On failure it deletes the shader itself, after reading
// the log.
GLuint compile(GLenum type, const std::string& source) {
    const Api& g = api();
    GLuint shader = g.CreateShader(type);
    const char* text = source.c_str();
    g.ShaderSource(shader, 1, &text, nullptr);
    g.CompileShader(shader);
    GLint ok = GL_FALSE;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        g.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        g.GetShaderInfoLog(shader, length, nullptr, log.data());
        g.DeleteShader(shader);
        throw std::runtime_error(std::string(type == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

} // namespace

// The comma keeps neighbours apart: 1 and 12 give "1,12,", while 11 and 2 give "11,2,". A new
// field must be added here too, or programs that differ in it get equal keys.
std::string ProgramParameters::key() const {
    std::string k;
    k.reserve(64);
    auto add = [&k](int v) {
        k += std::to_string(v);
        k += ',';
    };
    add(static_cast<int>(kind));
    add(skinning);
    add(envMap);
    add(envMapPerVertex);
    add(map);
    add(alphaMap);
    add(emissiveMap);
    add(normalMap);
    add(metalnessRoughnessMap);
    add(aoMap);
    add(vertexColors);
    add(flatShading);
    add(doubleSided);
    add(backSided);
    add(fog);
    add(toneMapping);
    add(outputSrgb);
    add(numDirectional);
    add(numPoint);
    add(numSpot);
    add(numHemisphere);
    add(numDirectionalShadows);
    add(shadowType);
    add(sizeAttenuation);
    add(alphaTest);
    add(opaque);
    return k;
}

Program::Program(const ProgramParameters& parameters) : Program(buildShaderSource(parameters)) {}

Program::Program(const ShaderSource& source) : _id(g_nextProgramId++) {
    const Api& g = api();
    GLuint vertex = compile(GL_VERTEX_SHADER, source.vertex);
    GLuint fragment = 0;
    try {
        fragment = compile(GL_FRAGMENT_SHADER, source.fragment);
    } catch (...) {
        // The vertex shader is a bare name with no owner, so it has to be freed by hand.
        g.DeleteShader(vertex);
        throw;
    }
    _program = ProgramName(g.CreateProgram());
    g.AttachShader(_program.get(), vertex);
    g.AttachShader(_program.get(), fragment);
    // Attribute bindings take effect at link time, so they must precede LinkProgram.
    g.BindAttribLocation(_program.get(), kPosition, "position");
    g.BindAttribLocation(_program.get(), kNormal, "normal");
    g.BindAttribLocation(_program.get(), kUv, "uv");
    g.BindAttribLocation(_program.get(), kColor, "color");
    g.BindAttribLocation(_program.get(), kSkinIndex, "skinIndex");
    g.BindAttribLocation(_program.get(), kSkinWeight, "skinWeight");
    g.LinkProgram(_program.get());
    // Attached shaders are only marked for deletion and go with the program, so this covers a
    // failed link too.
    g.DeleteShader(vertex);
    g.DeleteShader(fragment);
    GLint ok = GL_FALSE;
    g.GetProgramiv(_program.get(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        g.GetProgramiv(_program.get(), GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        g.GetProgramInfoLog(_program.get(), length, nullptr, log.data());
        throw std::runtime_error("Shader program does not link: " + log);
    }
    // Uniform1i writes to the program in use. The new program stays current after construction.
    g.UseProgram(_program.get());
    for (const auto& [sampler, unit] : source.samplers) {
        const GLint at = location(sampler);
        // A sampler the linker dropped has location -1 and gets no entry in samplerUnits.
        if (at >= 0) {
            g.Uniform1i(at, unit);
            samplerUnits.emplace(sampler, unit);
        }
    }
}

GLint Program::location(std::string_view uniform) {
    auto it = _locations.find(uniform);
    if (it != _locations.end()) {
        return it->second;
    }
    const std::string name(uniform);
    const GLint at = api().GetUniformLocation(_program.get(), name.c_str());
    // A result of -1 is cached as well, so absent uniforms cost one GL query.
    _locations.emplace(name, at);
    return at;
}

} // namespace scene3d::gl
