#pragma once

#include "app/quest/stage/quest_actor_source.h"
#include "app/quest/stage/quest_stage_moments.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace scene3d {
class AnimationAction;
class AnimationMixer;
class Object3D;
class OrbitControls;
class PerspectiveCamera;
class Scene;
} // namespace scene3d

namespace velmora {

// What one actor load produced, for the development log.
struct QuestStageDiagnostics {
    QString actorName;
    QString clip;
    QString file;
    int animationCount = 0;
    int trackCount = 0;
    int anchoredTrackCount = 0;
    double scale = 1;
    double slotX = 0;
    double width = 0;
    double height = 0;
    double depth = 0;

    QString summary() const;
};

// One actor in (or on its way into) the scene: its slot node, its mixer and
// the action of the clip it plays (none for a model without clips).
struct LoadedQuestActor {
    std::unique_ptr<scene3d::Object3D> ownedSlot;
    scene3d::Object3D* slot = nullptr;
    std::unique_ptr<scene3d::AnimationMixer> mixer;
    scene3d::AnimationAction* action = nullptr;
    QString clip;
    QuestStageDiagnostics diagnostics;

    LoadedQuestActor();
    LoadedQuestActor(LoadedQuestActor&&) noexcept;
    LoadedQuestActor& operator=(LoadedQuestActor&&) noexcept;
    ~LoadedQuestActor();
};

// The battle room in 3D: the lit room with its props, the camera and its
// orbit control, and the two actors of the current moment. Every moment
// change loads both actors afresh (hero first, then villain); the new pair
// replaces the old only when both loaded, and a load overtaken by a newer one
// (its generation is no longer current) or outlived by the scene drops what it
// made. Knows nothing of GL: the stage view renders scene() with camera().
class QuestBattleScene {
public:
    static constexpr double kSlotX = 1.24;
    static constexpr double kSlotYaw = 0.78;
    static constexpr double kLungeSeconds = 0.72;
    static constexpr double kLungeReach = 0.3;

    QuestBattleScene(std::shared_ptr<QuestActorSource> source, double aspect);
    ~QuestBattleScene();
    QuestBattleScene(const QuestBattleScene&) = delete;
    QuestBattleScene& operator=(const QuestBattleScene&) = delete;

    scene3d::Scene& scene() { return *_scene; }
    scene3d::PerspectiveCamera& camera() { return *_camera; }
    scene3d::OrbitControls& controls() { return *_controls; }
    void setAspect(double aspect);
    // A new view: a fresh room, camera and control without actors. The load
    // generation and the stage time go on, so a load still running for the
    // old view is dropped when it ends.
    void rebuild(double aspect);

    // The description the next load uses; true when its load key changed.
    bool setDescription(const QuestStageDescription& description);
    const QuestStageDescription& description() const { return _description; }
    // Loads both actors of the current description.
    QCoro::Task<void> loadScene();
    // Called after every completed load that changed what is shown.
    void setChangeListener(std::function<void()> listener) { _listener = std::move(listener); }

    // One frame: stage time, lunge, bob and sway of the slots, the mixers, the camera.
    void step(double dt);

    bool actorsShown() const { return _actorsShown; }
    bool modelsMissing() const { return _modelsMissing; }
    int loadGeneration() const { return _loadGeneration; }
    double elapsed() const { return _elapsed; }
    // Hero first; empty before the first complete load.
    const std::vector<LoadedQuestActor>& actors() const { return _actors; }
    // Loads that finished after a newer one had started, and were dropped.
    int droppedLoads() const { return _droppedLoads; }
    const QString& diagnostics() const { return _diagnostics; }

private:
    std::optional<LoadedQuestActor> prepareActor(std::optional<QuestLoadedModel> model, const QuestRoll3dActor& actor,
                                                 bool isAction, const QString& clip, bool mirror, double slotX,
                                                 double yaw);
    void build(double aspect);
    void addStageProps();
    void commit(LoadedQuestActor hero, LoadedQuestActor villain);

    std::shared_ptr<QuestActorSource> _source;
    std::unique_ptr<scene3d::Scene> _scene;
    std::unique_ptr<scene3d::PerspectiveCamera> _camera;
    std::unique_ptr<scene3d::OrbitControls> _controls;
    QuestStageDescription _description;
    std::vector<LoadedQuestActor> _actors;
    bool _actorsShown = false;
    bool _modelsMissing = false;
    int _loadGeneration = 0;
    int _droppedLoads = 0;
    double _elapsed = 0;
    QString _diagnostics;
    std::function<void()> _listener;
    // Expires with the scene, so a suspended load can tell it outlived it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

} // namespace velmora
