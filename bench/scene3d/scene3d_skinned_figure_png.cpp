// Renders the two skinned test figures mid-walk (0.4 s and 1.0 s into the
// clip) with their shadows, lit by the coin room's environment, at 1280 x 800
// into a PNG:
//   scene3d_skinned_figure_png docs/screenshots/skinned_figure.png
#include "reference_room.h"
#include "screenshot.h"
#include "skinned_figure.h"

#include "scene3d/animation/animation_mixer.h"
#include "scene3d/extras/pmrem_generator.h"

int main(int argc, char** argv) {
    return scene3d::bench::writeScreenshot(
        argc, argv, 1280, 800, [](scene3d::WebGLRenderer& renderer) {
            using namespace scene3d;
            renderer.setClearColor(Color(0x07080Du));
            renderer.toneMapping = ToneMapping::ACESFilmic;
            renderer.shadowMap.enabled = true;
            bench::SkinnedFigureStage stage(1280.0f / 800.0f, true);
            std::unique_ptr<Scene> environment = bench::ReferenceRoom::environmentScene();
            stage.scene.environment = PMREMGenerator(renderer).fromScene(*environment);
            stage.scene.environmentIntensity = 0.5f;
            AnimationMixer first(*stage.first), second(*stage.second);
            first.clipAction(stage.walk)->play();
            second.clipAction(stage.walk)->play();
            first.update(0.4);
            second.update(1.0);
            renderer.render(stage.scene, *stage.camera);
        });
}
