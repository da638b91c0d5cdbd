/*
 * Declares the function that turns a program's parameters into its shader source.
 */
#pragma once

#include "scene3d/renderers/gl/gl_program.h"

#include <string>
#include <utility>
#include <vector>

namespace scene3d::gl {

ShaderSource buildShaderSource(const ProgramParameters& parameters);

} // namespace scene3d::gl
