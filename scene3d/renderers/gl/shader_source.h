#pragma once

#include "scene3d/renderers/gl/gl_program.h"

#include <string>
#include <utility>
#include <vector>

namespace scene3d::gl {

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    // Sampler uniforms and their texture units.
    std::vector<std::pair<std::string, int>> samplers;
};

ShaderSource buildShaderSource(const ProgramParameters& parameters);

} // namespace scene3d::gl
