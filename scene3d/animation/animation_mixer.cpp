/*
 * Schedules actions and blends their results into node properties. clipAction builds an action and
 * links it to one PropertyMixer per node and track name; activate and deactivate save and restore
 * the original values; update lets the scheduled actions accumulate first and then applies the
 * blended results. Two counts on a PropertyMixer drive its life: referenceCount for cached actions
 * keeps it in the map, and useCount for active ones keeps it among the bindings that are applied.
 */
#include "scene3d/animation/animation_mixer.h"

#include "scene3d/animation/animation_clip.h"
#include "scene3d/animation/property_mixer.h"
#include "scene3d/core/object3d.h"

#include <algorithm>
#include <stdexcept>

namespace scene3d {

AnimationMixer::AnimationMixer(Object3D& root) : _root(&root) {}

// Defaulted here, where PropertyMixer is a complete type for its unique_ptr to delete.
AnimationMixer::~AnimationMixer() = default;

AnimationAction* AnimationMixer::clipAction(const std::shared_ptr<AnimationClip>& clip,
                                            Object3D* root) {
    if (!clip) {
        return nullptr;
    }
    if (AnimationAction* existing = existingAction(clip, root)) {
        return existing;
    }
    Object3D& target = root != nullptr ? *root : *_root;
    // Plain new, since the private constructor is open to this friend class but not to
    // make_unique.
    std::unique_ptr<AnimationAction> action(new AnimationAction(*this, clip, target));
    action->_bindings.reserve(clip->tracks.size());
    for (const KeyframeTrack& track : clip->tracks) {
        const auto key = std::make_pair(static_cast<const Object3D*>(&target), track.name);
        auto it = _bindings.find(key);
        if (it == _bindings.end()) {
            PropertyBinding binding(target, track.name, track.kind(), track.getValueSize());
            if (!binding.isBound()) {
                // The null keeps _bindings in step with the interpolants, which
                // AnimationAction::update indexes together.
                action->_bindings.push_back(nullptr);
                continue;
            }
            it = _bindings.emplace(key, std::make_unique<PropertyMixer>(binding, track.kind()))
                     .first;
        }
        ++it->second->referenceCount;
        action->_bindings.push_back(it->second.get());
    }
    _actions.push_back(std::move(action));
    return _actions.back().get();
}

AnimationAction* AnimationMixer::existingAction(const std::shared_ptr<AnimationClip>& clip,
                                                Object3D* root) const {
    const Object3D* target = root != nullptr ? root : _root;
    for (const auto& action : _actions) {
        // Compares the clip pointer, so a clone of a clip gets an action of its own.
        if (action->_clip == clip && action->_root == target) {
            return action.get();
        }
    }
    return nullptr;
}

AnimationMixer& AnimationMixer::stopAllAction() {
    // Copied because stop() erases from _active.
    const std::vector<AnimationAction*> active = _active;
    for (AnimationAction* action : active) {
        action->stop();
    }
    return *this;
}

AnimationMixer& AnimationMixer::update(double deltaTime) {
    deltaTime *= timeScale;
    time += deltaTime;
    const int direction = deltaTime > 0.0 ? 1 : (deltaTime < 0.0 ? -1 : 0);
    // Alternates between 0 and 1; accumulate and apply must get the same value within one update.
    _accuIndex ^= 1;
    _updating = true;
    // Listeners of finished and loop events may start or stop actions meanwhile.
    const std::vector<AnimationAction*> scheduled = _active;
    for (AnimationAction* action : scheduled) {
        // Skips what an earlier listener stopped. An action that a listener started is not in the
        // copy and first moves at the next update.
        if (action->_active) {
            action->update(time, deltaTime, direction, _accuIndex);
        }
    }
    for (PropertyMixer* binding : _activeBindings) {
        binding->apply(_accuIndex);
    }
    _updating = false;
    return *this;
}

AnimationMixer& AnimationMixer::setTime(double seconds) {
    time = 0.0;
    // Loop counts and the paused and enabled flags are left as they are.
    for (const auto& action : _actions) {
        action->time = 0.0;
    }
    return update(seconds);
}

void AnimationMixer::activate(AnimationAction& action) {
    if (action._active) {
        return;
    }
    for (PropertyMixer* binding : action._bindings) {
        // The first user saves the original value before an update writes to the node; later users
        // just raise the count.
        if (binding != nullptr && binding->useCount++ == 0) {
            binding->saveOriginalState();
            _activeBindings.push_back(binding);
        }
    }
    action._active = true;
    _active.push_back(&action);
}

void AnimationMixer::deactivate(AnimationAction& action) {
    if (!action._active) {
        return;
    }
    for (PropertyMixer* binding : action._bindings) {
        if (binding != nullptr && --binding->useCount == 0) {
            binding->restoreOriginalState();
            std::erase(_activeBindings, binding);
        }
    }
    action._active = false;
    std::erase(_active, &action);
}

void AnimationMixer::dispatch(const AnimationEvent& event) {
    // Copied: a listener may add or remove listeners.
    const std::vector<ListenerEntry> listeners = _listeners;
    // A listener removed during the event still receives it, as it is in the copy.
    for (const ListenerEntry& entry : listeners) {
        if (entry.type == event.type) {
            entry.listener(event);
        }
    }
}

// update keeps raw action pointers while listeners run, and uncaching would destroy the actions
// behind them.
void AnimationMixer::requireNotUpdating() const {
    if (_updating) {
        throw std::logic_error("AnimationMixer cannot uncache while it updates");
    }
}

void AnimationMixer::forget(AnimationAction* action) {
    // Comes first because it uses the bindings that the loop below may destroy.
    deactivate(*action);
    for (PropertyMixer* binding : action->_bindings) {
        if (binding != nullptr && --binding->referenceCount == 0) {
            std::erase_if(_bindings,
                          [binding](const auto& entry) { return entry.second.get() == binding; });
        }
    }
    std::erase_if(_actions, [action](const auto& owned) { return owned.get() == action; });
}

void AnimationMixer::uncacheClip(const std::shared_ptr<AnimationClip>& clip) {
    requireNotUpdating();
    // Collected first, as forget erases from _actions.
    std::vector<AnimationAction*> doomed;
    for (const auto& action : _actions) {
        if (action->_clip == clip) {
            doomed.push_back(action.get());
        }
    }
    for (AnimationAction* action : doomed) {
        forget(action);
    }
}

void AnimationMixer::uncacheRoot(Object3D& root) {
    requireNotUpdating();
    std::vector<AnimationAction*> doomed;
    for (const auto& action : _actions) {
        // Matches the action's own root, not nodes below it.
        if (action->_root == &root) {
            doomed.push_back(action.get());
        }
    }
    for (AnimationAction* action : doomed) {
        forget(action);
    }
}

void AnimationMixer::uncacheAction(const std::shared_ptr<AnimationClip>& clip, Object3D* root) {
    requireNotUpdating();
    if (AnimationAction* action = existingAction(clip, root)) {
        forget(action);
    }
}

int AnimationMixer::addEventListener(AnimationEvent::Type type, Listener listener) {
    const int id = _nextListenerId++;
    _listeners.push_back({id, type, std::move(listener)});
    return id;
}

void AnimationMixer::removeEventListener(int id) {
    // An id that is not in the list does nothing.
    std::erase_if(_listeners, [id](const ListenerEntry& entry) { return entry.id == id; });
}

} // namespace scene3d
