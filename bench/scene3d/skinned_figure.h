#pragma once

#include "scene3d/animation/animation_clip.h"
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/skinned_mesh.h"
#include "scene3d/scenes/scene.h"

#include <memory>

namespace scene3d::bench {

// A test figure about 1.8 tall standing on y = 0: one skinned mesh of 5 758
// vertices and 8 488 triangles on seventeen bones (hips, spine, chest, neck, head, arms,
// hands, legs and feet), with a walk clip of 1.2 s that turns the limbs
// (linear rotations) and bobs the hips (cubic spline).
struct SkinnedFigure {
    std::unique_ptr<Group> root;
    SkinnedMesh* mesh = nullptr;
    std::shared_ptr<AnimationClip> walk;

    SkinnedFigure();
};

// Two figures walking out of step (the second a skeleton-aware copy of the
// first) on a floor, lit as the quest stage lights its actors (which casts no
// shadows; `shadows` adds the key light's).
struct SkinnedFigureStage {
    Scene scene;
    std::unique_ptr<PerspectiveCamera> camera;
    Object3D* first = nullptr;
    Object3D* second = nullptr;
    std::shared_ptr<AnimationClip> walk;

    explicit SkinnedFigureStage(float aspect, bool shadows = false);
};

} // namespace scene3d::bench
