#pragma once

#include "scene3d/renderers/web_gl_renderer.h"

#include <functional>

namespace scene3d::bench {

// Makes a context and a 4 x multisampled view of width x height, lets `draw`
// render into it and writes the frame to the PNG at argv[1]. Returns the
// process's exit status (2 for a wrong command line, 1 for a failure).
int writeScreenshot(int argc, char** argv, int width, int height,
                    const std::function<void(WebGLRenderer&)>& draw);

} // namespace scene3d::bench
