#pragma once

#include "app/dice/dice3d_camera_frame.h"
#include "app/dice/dice3d_camera_rig.h"
#include "app/dice/dice3d_die_templates.h"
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
    // The templates belong to the stage and outlive its views.
    Dice3dScene(const Dice3dLook& look, int width, int height, Dice3dDieTemplates& templates);
    ~Dice3dScene() override;

    scene3d::Scene& scene() { return _scene; }
    scene3d::PerspectiveCamera& camera() { return *_camera; }
    const Dice3dLook& look() const { return _look; }
    // Framing and motion parameters only; other changes need a new scene.
    void setLook(const Dice3dLook& look);
    void setViewSize(int width, int height);
    // The pipeline whose phase, plan and trajectory the camera frames.
    void setPipeline(Dice3dRollPipeline* pipeline) { _pipeline = pipeline; }

    // Per-frame work after the pipeline's tick: shadows, room motion, glow
    // ring, framing, shake.
    void animate(double dt);
    // Back to the default view direction at once; the orbit keeps it as its reset.
    void resetCamera();
    glm::dvec3 cameraTarget() const { return _rig->target(); }
    // The last animate moved the camera (an orbit damping out, a zoom
    // springing back, the framing catching up).
    bool cameraMoving() const { return _cameraMoving; }
    // The user's orbit and zoom (secondary button, wheel, two fingers).
    Dice3dCameraRig& cameraRig() { return *_rig; }

    // Dice3dTable
    bool isReady() const override { return true; }
    bool prepareMeshes(const DiceSpec& spec) override;
    bool showsMeshesOf(const DiceSpec& spec) const override;
    int dieMeshCount() const override { return int(_dice.size()); }
    DiceBodyFrame diePose(int index) const override;
    void setDiePose(int index, const DiceBodyFrame& pose) override;
    DiceTableView tableView() const override;
    void frameCameraNow() override;

private:
    void buildScene();
    void frameCamera(double delta, bool immediate, bool preserveOrbit);
    Dice3dCameraFrame currentFrame() const;
    void syncContactShadows();

    Dice3dLook _look;
    Dice3dDieTemplates& _templates;
    int _width;
    int _height;
    scene3d::Scene _scene;
    std::unique_ptr<scene3d::PerspectiveCamera> _camera;
    Dice3dRoom _room;
    Dice3dRollPipeline* _pipeline = nullptr;
    DiceSpec _spawned = DiceSpec::d6();
    bool _hasSpawned = false;
    std::vector<scene3d::Object3D*> _dice;
    std::vector<scene3d::Group*> _shadows;
    std::unique_ptr<Dice3dCameraRig> _rig;
    bool _cameraMoving = false;
};

} // namespace velmora
