#pragma once

#include "scene3d/animation/animation_action.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace scene3d {

class AnimationClip;
class Object3D;
class PropertyMixer;

struct AnimationEvent {
    enum class Type { Finished, Loop };
    Type type;
    AnimationAction* action;
    // Finished: +1 when it ran forward to its end, -1 when backward to its start.
    int direction = 1;
    // Loop: how many plays were completed in this step (signed).
    int loopDelta = 0;
};

// Plays clips on the nodes under a root: makes one action per clip and root,
// blends the active ones by weight each update and writes the result into the
// nodes. The nodes must outlive the mixer (or be uncached with uncacheRoot).
class AnimationMixer {
public:
    using Listener = std::function<void(const AnimationEvent&)>;

    explicit AnimationMixer(Object3D& root);
    ~AnimationMixer();
    AnimationMixer(const AnimationMixer&) = delete;
    AnimationMixer& operator=(const AnimationMixer&) = delete;

    // The action of `clip` on `root` (the mixer's root by default), made on first request.
    AnimationAction* clipAction(const std::shared_ptr<AnimationClip>& clip,
                                Object3D* root = nullptr);
    AnimationAction* existingAction(const std::shared_ptr<AnimationClip>& clip,
                                    Object3D* root = nullptr) const;
    AnimationMixer& stopAllAction();
    // Advances every scheduled action by `deltaTime` seconds (times timeScale) and poses the nodes.
    AnimationMixer& update(double deltaTime);
    // Sets the global time (actions restart from 0 and are advanced to it).
    AnimationMixer& setTime(double seconds);
    Object3D& getRoot() const { return *_root; }

    // Forget actions (and their bindings) of a clip, of a root, or one action.
    // Not allowed from an event listener while the mixer updates.
    void uncacheClip(const std::shared_ptr<AnimationClip>& clip);
    void uncacheRoot(Object3D& root);
    void uncacheAction(const std::shared_ptr<AnimationClip>& clip, Object3D* root = nullptr);

    int addEventListener(AnimationEvent::Type type, Listener listener);
    void removeEventListener(int id);

    double time = 0.0;
    float timeScale = 1.0f;

    // Bookkeeping visible to tests: actions cached, scheduled, and properties bound.
    int cachedActionCount() const { return static_cast<int>(_actions.size()); }
    int activeActionCount() const { return static_cast<int>(_active.size()); }
    int bindingCount() const { return static_cast<int>(_bindings.size()); }

private:
    friend class AnimationAction;
    void activate(AnimationAction& action);
    void deactivate(AnimationAction& action);
    void dispatch(const AnimationEvent& event);
    void forget(AnimationAction* action);
    void requireNotUpdating() const;

    struct ListenerEntry {
        int id;
        AnimationEvent::Type type;
        Listener listener;
    };

    Object3D* _root;
    std::vector<std::unique_ptr<AnimationAction>> _actions;
    std::vector<AnimationAction*> _active;
    std::map<std::pair<const Object3D*, std::string>, std::unique_ptr<PropertyMixer>> _bindings;
    std::vector<PropertyMixer*> _activeBindings;
    std::vector<ListenerEntry> _listeners;
    int _nextListenerId = 1;
    int _accuIndex = 0;
    bool _updating = false;
};

} // namespace scene3d
