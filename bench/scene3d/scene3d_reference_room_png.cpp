// Renders the reference room with the coin room's image-based light at
// 1280 x 800 into a PNG:
//   scene3d_reference_room_png docs/screenshots/reference_room.png
#include "reference_room.h"
#include "screenshot.h"

#include <cstdio>

int main(int argc, char** argv) {
    return scene3d::bench::writeScreenshot(
        argc, argv, 1280, 800, [](scene3d::WebGLRenderer& renderer) {
            scene3d::bench::ReferenceRoom::configure(renderer);
            scene3d::bench::ReferenceRoom room(1280.0f / 800.0f);
            if (!room.addEnvironment(renderer)) {
                std::fprintf(stderr, "the environment could not be prefiltered\n");
            }
            renderer.render(room.scene, *room.camera);
        });
}
