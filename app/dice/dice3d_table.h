#pragma once

#include "app/dice/dice_body_frame.h"
#include "app/dice/dice_spec.h"
#include "app/dice/dice_table_view.h"

namespace velmora {

// What the roll pipeline moves: the dice meshes on the table and the camera.
// The 3D scene implements it; tests use a plain recorder.
class Dice3dTable {
public:
    virtual ~Dice3dTable() = default;
    // The scene and the die models are complete.
    virtual bool isReady() const = 0;
    // Puts meshes of `spec` on the table (at no particular pose); false when
    // they cannot be made.
    virtual bool prepareMeshes(const DiceSpec& spec) = 0;
    // The table shows exactly one mesh per die of `spec`.
    virtual bool showsMeshesOf(const DiceSpec& spec) const = 0;
    virtual int dieMeshCount() const = 0;
    virtual DiceBodyFrame diePose(int index) const = 0;
    virtual void setDiePose(int index, const DiceBodyFrame& pose) = 0;
    // The launch direction the camera gives a throw.
    virtual DiceTableView tableView() const = 0;
    // Frames the camera on the dice at once.
    virtual void frameCameraNow() = 0;
};

} // namespace velmora
