#pragma once

namespace velmora {

class Dice3dRollPipeline;

// What a mounted dice stage offers its controller.
class Dice3dStageHandle {
public:
    virtual ~Dice3dStageHandle() = default;
    virtual Dice3dRollPipeline& rollPipeline() = 0;
    // The scene and its die models are complete.
    virtual bool isStageReady() const = 0;
    virtual void resetView() = 0;
};

} // namespace velmora
