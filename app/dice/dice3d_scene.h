#pragma once

#include "app/dice/dice3d_camera_frame.h"
#include "app/dice/dice3d_look.h"
#include "app/dice/dice3d_room.h"
#include "app/dice/dice3d_table.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/scenes/scene.h"

#include <QMap>

#include <memory>
#include <vector>

namespace scene3d {
class Group;
class Mesh;
} // namespace scene3d

namespace velmora {

class Dice3dRollPipeline;

// The lit dice table in scene3d: camera, fog, lights, sky, floor, the room,
// one die mesh per die (a copy of its kind's model, coloured per look) and
// their contact shadows. Die models are parsed once per kind and kept.
class Dice3dScene final : public Dice3dTable {
public:
    Dice3dScene(const Dice3dLook& look, int width, int height);
    ~Dice3dScene() override;

    scene3d::Scene& scene() { return _scene; }
    scene3d::PerspectiveCamera& camera() { return *_camera; }
    const Dice3dLook& look() const { return _look; }
    void setViewSize(int width, int height);
    // The pipeline whose phase, plan and trajectory the camera frames.
    void setPipeline(Dice3dRollPipeline* pipeline) { _pipeline = pipeline; }

    // Per-frame work after the pipeline's tick: shadows, room motion, glow
    // ring, framing, shake.
    void animate(double dt);
    // Back to the default view direction at once.
    void resetCamera();
    glm::dvec3 cameraTarget() const { return _target; }

    // Dice3dTable
    bool isReady() const override { return true; }
    bool prepareMeshes(const DiceSpec& spec) override;
    bool showsMeshesOf(const DiceSpec& spec) const override;
    int dieMeshCount() const override { return int(_dice.size()); }
    DiceBodyFrame diePose(int index) const override;
    void setDiePose(int index, const DiceBodyFrame& pose) override;
    DiceTableView tableView() const override;
    void frameCameraNow() override;

    // The die template of a kind, loaded on first use (its fallback solid
    // when the model is missing or has no body node).
    const scene3d::Group& dieTemplate(DieKind kind);

private:
    void buildScene();
    void frameCamera(double delta, bool immediate, bool preserveOrbit);
    void syncContactShadows();

    Dice3dLook _look;
    int _width;
    int _height;
    scene3d::Scene _scene;
    std::unique_ptr<scene3d::PerspectiveCamera> _camera;
    Dice3dRoom _room;
    Dice3dRollPipeline* _pipeline = nullptr;
    QMap<DieKind, std::shared_ptr<scene3d::Group>> _templates;
    DiceSpec _spawned = DiceSpec::d6();
    bool _hasSpawned = false;
    std::vector<scene3d::Object3D*> _dice;
    std::vector<scene3d::Group*> _shadows;
    glm::dvec3 _target{0.0, 1.0, 0.0};
    glm::dvec3 _shakeOffset{0.0};
    bool _framed = false;
};

} // namespace velmora
