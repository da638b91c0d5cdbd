#pragma once

namespace velmora {

// Numbers the 3D views of a dice stage. Dropping a view starts a new
// generation; the asynchronous steps of a view's set-up (its models on the
// table, its first frame on screen) carry the generation they started in and
// count only while it is current. The stage is ready once both steps of the
// current generation are done.
class Dice3dViewGeneration {
public:
    int current() const { return _generation; }
    bool isCurrent(int generation) const { return generation == _generation; }
    bool isReady() const { return _ready; }

    // The view is gone (re-created, resized, its look changed): returns the
    // new generation, not ready.
    int dropView();
    // Each returns true when that step made the current generation ready; a
    // step of an older generation changes nothing.
    bool markViewReady(int generation);
    bool markModelsReady(int generation);

private:
    bool settle();

    int _generation = 0;
    int _viewReady = -1;
    int _modelsReady = -1;
    bool _ready = false;
};

} // namespace velmora
