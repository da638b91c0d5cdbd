#pragma once

#include "app/dice/dice3d_look.h"
#include "app/dice/dice3d_roll_pipeline.h"
#include "app/dice/dice3d_scene.h"
#include "app/dice/dice_environment.h"

#include <memory>

namespace velmora::bench {

// A dice table as the roll screen sets it up for a room: look, scene and
// pipeline, with the die models from the application assets.
struct DiceStageFixture {
    DiceStageFixture(const DiceEnvironment& room, const DiceSpec& spec, int width, int height);
    // Any look, as the quest roll or the ladder race give it.
    DiceStageFixture(const Dice3dLook& look, const DiceSpec& spec, int width, int height);
    // The roll screen's look for a room.
    static Dice3dLook lookForRoom(const DiceEnvironment& room);

    // Rolls the faces and runs the frames until the stage has revealed them;
    // `frame` is called after every tick. Returns false when the roll fails.
    bool rollToRest(const QList<int>& faces, int seed,
                    const std::function<void()>& frame = {});

    Dice3dLook look;
    Dice3dDieTemplates templates;
    std::unique_ptr<Dice3dScene> scene;
    std::unique_ptr<Dice3dRollPipeline> pipeline;
};

} // namespace velmora::bench
