#pragma once

#include "scene3d/objects/bone.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/skinned_mesh.h"

#include <memory>

namespace scene3d::testing {

// A bar 0.2 wide standing from y = 0 to y = 2 on two bones: "Base" at the
// origin holds the lower half, "Tip" at (0, 1, 0) the top row of vertices.
// With `fillerBones` the skeleton lists that many unused bones between the
// two, so the tip's index is fillerBones + 1.
struct TwoBoneFigure {
    std::unique_ptr<Group> root;
    Bone* base = nullptr;
    Bone* tip = nullptr;
    SkinnedMesh* bar = nullptr;
};

TwoBoneFigure makeTwoBoneFigure(std::shared_ptr<Material> material, int fillerBones = 0);

} // namespace scene3d::testing
