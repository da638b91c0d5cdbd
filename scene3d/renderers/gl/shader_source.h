#pragma once

#include "scene3d/renderers/gl/gl_program.h"

#include <string>
#include <vector>

namespace scene3d::gl {

struct ShaderSource {
    std::string vertex;
    std::string fragment;
    // Sampler uniforms in the order their texture units are given out.
    std::vector<std::string> samplers;
};

ShaderSource buildShaderSource(const ProgramParameters& parameters);

} // namespace scene3d::gl
