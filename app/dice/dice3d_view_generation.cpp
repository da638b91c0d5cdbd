/*
 * Lets each view generation become ready at most once, when the second of its two set-up marks
 * arrives with the current number.
 */
#include "app/dice/dice3d_view_generation.h"

namespace velmora {

int Dice3dViewGeneration::dropView() {
    ++_generation;
    _viewReady = -1;
    _modelsReady = -1;
    _ready = false;
    return _generation;
}

bool Dice3dViewGeneration::markViewReady(int generation) {
    if (!isCurrent(generation)) {
        return false;
    }
    _viewReady = generation;
    return settle();
}

bool Dice3dViewGeneration::markModelsReady(int generation) {
    if (!isCurrent(generation)) {
        return false;
    }
    _modelsReady = generation;
    return settle();
}

bool Dice3dViewGeneration::settle() {
    // Once _ready is set, a repeated mark returns false, so a caller sees true once per
    // generation.
    if (_ready || _viewReady != _generation || _modelsReady != _generation) {
        return false;
    }
    _ready = true;
    return true;
}

} // namespace velmora
