#pragma once

#include "scene3d/math/box3.h"

#include <QString>

#include <memory>
#include <optional>

namespace scene3d {
class AnimationAction;
class Object3D;
} // namespace scene3d

namespace velmora {

// A model placed in its slot: the slot node that holds it, the uniform fit
// scale and the fitted extent in scene units.
struct FittedQuestActor {
    std::unique_ptr<scene3d::Object3D> slot;
    double scale = 1;
    double width = 0;
    double height = 0;
    double depth = 0;
};

// Fitting a loaded actor model onto the stage.
namespace QuestActorFitting {

// Every mesh vertex in world space (bind pose), joined with the bone box;
// the bone box alone when there are no vertices.
scene3d::Box3 visualBounds(scene3d::Object3D& root);
// The world positions of the armature, hips, spine, neck, head, shoulder,
// arm, hand, leg and foot nodes; none when the model has none.
std::optional<scene3d::Box3> boneBounds(scene3d::Object3D& root);
// At most 0.98 high and 0.64 wide and deep, standing on y = 0 centred over
// a new slot node at (slotX, 0, 0) turned by `yaw`; mirrored along x on request.
FittedQuestActor fitModel(std::unique_ptr<scene3d::Object3D> root, bool mirror, double slotX, double yaw);
// Own geometries and double-sided materials for a copied model, so nothing
// is shared with an earlier copy.
void freshenLoadedActorTree(scene3d::Object3D& root);
// One-shot clips play once over their fixed time and then let the model go
// back to its loaded pose; the others loop at their own speed.
void configureAnimationAction(scene3d::AnimationAction& action, const QString& clip);

} // namespace QuestActorFitting

} // namespace velmora
