#pragma once

#include "app/wheel/wheel3d_camera_frame.h"
#include "app/wheel/wheel3d_physics.h"

#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/scenes/scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace scene3d {
class AmbientLight;
class DirectionalLight;
class Material;
class Mesh;
class Object3D;
} // namespace scene3d

namespace velmora {

// The stage's own springs and the drawn angle that a snapshot is applied with.
struct Wheel3dScenePose {
    double visualAngle = 0;
    double presentationAngle = 0;
    double stretch = 0;
    double stretchVelocity = 0;
    double stretchDirection = 0;
};

// The wheel's 3D content: rotor (base, rims, slices, pegs, bulbs, hub), the
// flapping pointer, four lights and a camera framed for the view's aspect,
// and how one snapshot moves them. The rotor turns about z (toward the camera).
class Wheel3dScene {
public:
    using SliceMaterialBuilder = std::function<std::shared_ptr<scene3d::Material>(int sliceIndex)>;

    // Asks `materials` once per slice.
    Wheel3dScene(int sliceCount, double aspect, const SliceMaterialBuilder& materials);
    ~Wheel3dScene();
    Wheel3dScene(const Wheel3dScene&) = delete;
    Wheel3dScene& operator=(const Wheel3dScene&) = delete;

    scene3d::Scene& scene() { return _scene; }
    scene3d::PerspectiveCamera& camera() { return *_camera; }
    const Wheel3dCameraFrame& cameraFrame() const { return _frame; }
    int sliceCount() const { return _sliceCount; }
    // The face material of a slice (for tests and the texture swap).
    scene3d::Mesh* sliceMesh(int index) const;
    scene3d::Object3D* spinNode() const { return _spin; }
    scene3d::Object3D* pointerGroup() const { return _pointer; }

    void sync(const Wheel3dSnapshot& snapshot, const Wheel3dScenePose& pose);

    // Geometry constants shared with the tests.
    static constexpr double kSliceInner = 0.27;
    static constexpr double kSliceOuter = 1.56;
    static constexpr double kPointerRadius = 1.86;
    static double sliceGap(int sliceCount);
    static int sliceSegments(int sliceCount);

private:
    void buildRotor(const SliceMaterialBuilder& materials);
    void buildPointer();

    int _sliceCount;
    Wheel3dCameraFrame _frame;
    scene3d::Scene _scene;
    std::unique_ptr<scene3d::PerspectiveCamera> _camera;
    scene3d::Object3D* _root = nullptr;
    scene3d::Object3D* _tilt = nullptr;
    scene3d::Object3D* _jelly = nullptr;
    scene3d::Object3D* _spin = nullptr;
    scene3d::Object3D* _pointer = nullptr;
    scene3d::Object3D* _blade = nullptr;
    std::vector<scene3d::Mesh*> _slices;
    scene3d::AmbientLight* _ambient = nullptr;
    scene3d::DirectionalLight* _key = nullptr;
    scene3d::DirectionalLight* _fill = nullptr;
    scene3d::DirectionalLight* _rim = nullptr;
};

} // namespace velmora
