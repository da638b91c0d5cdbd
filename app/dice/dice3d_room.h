#pragma once

#include "app/dice/dice3d_look.h"

#include <memory>
#include <vector>

namespace scene3d {
class Group;
class Object3D;
struct MeshBasicMaterial;
} // namespace scene3d

namespace velmora {

// The room around the dice: table, felt, rails, posts, glow ring, backdrop,
// horizon rings, the atmosphere and, in the street room, its props. Built
// once per scene; the tick animates the three parts kept here.
struct Dice3dRoom {
    scene3d::Group* group = nullptr;
    scene3d::Group* atmosphere = nullptr;
    std::shared_ptr<scene3d::MeshBasicMaterial> glowRing;
    // The drifting banknotes of the street room, index 0 to 7.
    std::vector<scene3d::Object3D*> driftingNotes;
    bool neonGrid = false;

    // Builds the room into `parent`.
    static Dice3dRoom build(scene3d::Object3D& parent, const Dice3dLook& look);
    // The ambient motion at stage clock t (skipped with reduced motion).
    void animate(double clock);
};

} // namespace velmora
