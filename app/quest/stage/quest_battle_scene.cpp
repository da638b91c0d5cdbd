/*
 * Runs the 3D battle stage: it sets up camera, lights and props, loads a hero and a villain, and
 * moves them on each step. setDescription stores what to show, loadScene fetches both models one
 * after the other, and commit swaps them in as a pair. Loads are asynchronous, so a generation
 * counter and a lifetime token decide whether a finished load may still touch the scene. The scene
 * graph owns the slot nodes once they are committed; the actor list keeps plain pointers to them
 * beside their mixers.
 */
#include "app/quest/stage/quest_battle_scene.h"

#include "app/quest/stage/quest_actor_fitting.h"
#include "app/quest/stage/quest_clip_anchoring.h"

#include "scene3d/animation/animation_action.h"
#include "scene3d/animation/animation_mixer.h"
#include "scene3d/cameras/perspective_camera.h"
#include "scene3d/controls/orbit_controls.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/cone_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/lights/point_light.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/scenes/scene.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

using scene3d::Color;

std::shared_ptr<scene3d::MeshPhongMaterial> phong(std::uint32_t color, float shininess) {
    auto material = std::make_shared<scene3d::MeshPhongMaterial>();
    material->color = Color(color);
    material->shininess = shininess;
    return material;
}

// The parent takes ownership; the returned pointer is only for further setup and is valid while
// the parent keeps the mesh.
scene3d::Mesh* addMesh(scene3d::Object3D& parent, std::shared_ptr<scene3d::BufferGeometry> geometry,
                       std::shared_ptr<scene3d::Material> material, glm::vec3 position) {
    auto mesh = std::make_unique<scene3d::Mesh>(std::move(geometry), std::move(material));
    mesh->position = position;
    return parent.add(std::move(mesh));
}

void addTorch(scene3d::Scene& scene, float x, float z) {
    auto group = std::make_unique<scene3d::Group>();
    group->position = {x, 0, z};
    // Torches on opposite sides turn by opposite angles.
    group->setRotation(0, x < 0 ? -0.36f : 0.36f, 0);
    addMesh(*group, std::make_shared<scene3d::CylinderGeometry>(0.035f, 0.045f, 0.68f, 6), phong(0x3A2618, 6),
            {0, 0.32f, 0});
    addMesh(*group, std::make_shared<scene3d::CylinderGeometry>(0.09f, 0.06f, 0.1f, 8), phong(0x7A5C34, 18),
            {0, 0.7f, 0});
    auto flame = phong(0xFF8A2A, 30);
    flame->emissive = Color(0xFF4A00u);
    flame->transparent = true;
    flame->opacity = 0.88f;
    addMesh(*group, std::make_shared<scene3d::ConeGeometry>(0.1f, 0.28f, 8), flame, {0, 0.88f, 0});
    scene.add(std::move(group));
    // Decay 1: the warm light still reaches the actors at these distances.
    auto light = std::make_unique<scene3d::PointLight>(Color(0xFF9D35u), 0.42f, 2.2f, 1.0f);
    light->position = {x, 0.78f, z + 0.05f};
    scene.add(std::move(light));
}

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

} // namespace

// Each arg call fills the lowest markers left, so the call order must follow the numbering: the
// anchored track count comes before the total.
QString QuestStageDiagnostics::summary() const {
    return QStringLiteral("%1/%2 file=%3 anims=%4 tracks=%5/%6 scale=%7 slotX=%8 size=%9x%10x%11")
        .arg(actorName, clip, file)
        .arg(animationCount)
        .arg(anchoredTrackCount)
        .arg(trackCount)
        .arg(fixed(scale, 3), fixed(slotX, 2), fixed(width, 2), fixed(height, 2), fixed(depth, 2));
}

// Defined here, where the mixer and node types are complete, as destroying the owned objects
// requires.
LoadedQuestActor::LoadedQuestActor() = default;
LoadedQuestActor::LoadedQuestActor(LoadedQuestActor&&) noexcept = default;
LoadedQuestActor& LoadedQuestActor::operator=(LoadedQuestActor&&) noexcept = default;
LoadedQuestActor::~LoadedQuestActor() = default;

QuestBattleScene::QuestBattleScene(std::shared_ptr<QuestActorSource> source, double aspect)
    : _source(std::move(source)) {
    build(aspect);
}

// Leaves the stage without actors until loadScene runs again. The description is kept, so setting
// the same one afterwards reports no change and cannot serve as the signal to load.
void QuestBattleScene::rebuild(double aspect) {
    // A load still under way belongs to the old view.
    ++_loadGeneration;
    // The actors' mixers point into nodes of the old scene, so they go before build replaces it.
    _actors.clear();
    _actorsShown = false;
    _modelsMissing = false;
    build(aspect);
}

void QuestBattleScene::build(double aspect) {
    // The controls refer to the camera and must go before it is replaced.
    _controls.reset();
    _camera = std::make_unique<scene3d::PerspectiveCamera>(38.0f, static_cast<float>(aspect), 0.01f, 10000.0f);
    _scene = std::make_unique<scene3d::Scene>();
    _camera->position = {0, 1.28f, 4.25f};
    _controls = std::make_unique<scene3d::OrbitControls>(*_camera);
    _controls->target = {0, 0.58f, 0};
    _controls->enableDamping = true;
    _controls->dampingFactor = 0.12f;
    // The camera starts about 4.3 from the target (0.7 up, 4.25 back), inside these limits.
    _controls->minDistance = 2.2f;
    _controls->maxDistance = 9.0f;
    _controls->update();

    _scene->add(std::make_unique<scene3d::AmbientLight>(Color(0xFFFFFFu), 1.05f));
    auto key = std::make_unique<scene3d::DirectionalLight>(Color(0xFFFFFFu), 1.75f);
    key->position = {2.7f, 4.2f, 4.0f};
    _scene->add(std::move(key));
    auto rim = std::make_unique<scene3d::DirectionalLight>(Color(0x77DDFFu), 0.85f);
    rim->position = {-3.5f, 2.6f, -3.0f};
    _scene->add(std::move(rim));

    auto floor = phong(0x111827, 12);
    floor->transparent = true;
    floor->opacity = 0.46f;
    // The translucent floor leaves the depth buffer alone, so it does not hide what is drawn after
    // it. Its top lies at -0.08, below the actors' feet at 0 even when step lowers them by 0.025.
    floor->depthWrite = false;
    addMesh(*_scene, std::make_shared<scene3d::BoxGeometry>(6.4f, 0.04f, 3.0f), floor, {0, -0.1f, 0});
    addStageProps();
}

QuestBattleScene::~QuestBattleScene() = default;

void QuestBattleScene::setAspect(double aspect) {
    _camera->aspect = static_cast<float>(aspect);
    // A new aspect has no effect on the picture until the projection matrix is computed again.
    _camera->updateProjectionMatrix();
}

void QuestBattleScene::addStageProps() {
    auto chest = std::make_unique<scene3d::Group>();
    chest->position = {-1.74f, 0, -0.58f};
    chest->setRotation(0, -0.22f, 0);
    const auto wood = phong(0x5B3420, 10);
    addMesh(*chest, std::make_shared<scene3d::BoxGeometry>(0.46f, 0.24f, 0.26f), wood, {0, 0.14f, 0});
    addMesh(*chest, std::make_shared<scene3d::BoxGeometry>(0.48f, 0.12f, 0.28f), wood, {0, 0.32f, 0});
    addMesh(*chest, std::make_shared<scene3d::BoxGeometry>(0.08f, 0.38f, 0.3f), phong(0xD6A52D, 24), {0, 0.23f, 0});
    _scene->add(std::move(chest));
    addTorch(*_scene, -2.02f, -0.24f);
    addTorch(*_scene, 2.02f, -0.24f);
    auto stone = phong(0x283449, 4);
    stone->transparent = true;
    stone->opacity = 0.72f;
    // Each vector packs x, z and size, not a point: the first rock stands at x -1.18, z -0.74 with
    // size 0.12. Its height is 0.42 of the size, so a centre at 0.22 puts the underside just above
    // 0.
    for (const glm::vec3 rock : {glm::vec3(-1.18f, -0.74f, 0.12f), glm::vec3(1.36f, -0.68f, 0.1f),
                                 glm::vec3(1.74f, -0.8f, 0.08f)}) {
        const float s = rock.z;
        auto* mesh = addMesh(*_scene, std::make_shared<scene3d::BoxGeometry>(s, 0.42f * s, 0.82f * s), stone,
                             {rock.x, 0.22f * s, rock.y});
        mesh->setRotation(0, 0.22f * rock.x, 0);
    }
}

// The description is stored even when the load key stays the same. True means that the models on
// stage no longer match and loadScene is due.
bool QuestBattleScene::setDescription(const QuestStageDescription& description) {
    const bool changed = QuestStageMoments::sceneLoadKey(description) != QuestStageMoments::sceneLoadKey(_description);
    _description = description;
    return changed;
}

// Turns a parsed model into an actor ready for commit without touching the scene. A missing model
// and an exception both give none, which loadScene treats as a missing actor.
std::optional<LoadedQuestActor> QuestBattleScene::prepareActor(std::optional<QuestLoadedModel> model,
                                                               const QuestRoll3dActor& actor, bool isAction,
                                                               const QString& clip, bool mirror, double slotX,
                                                               double yaw) {
    if (!model) {
        return std::nullopt;
    }
    try {
        std::unique_ptr<scene3d::Object3D> root = model->scene->clone(true);
        QuestActorFitting::freshenLoadedActorTree(*root);
        // fitModel overwrites the position it measured with, so the root has to start at the
        // origin, unscaled and unturned.
        root->scale = glm::vec3(1.0f);
        root->position = glm::vec3(0.0f);
        root->setRotation(0, 0, 0);
        // Animation can carry vertices outside the bounds of the rest pose, and culling by those
        // bounds could make a visible actor vanish.
        root->traverse([](scene3d::Object3D& node) { node.frustumCulled = false; });
        scene3d::Object3D* rootNode = root.get();
        FittedQuestActor fitted = QuestActorFitting::fitModel(std::move(root), mirror, slotX, yaw);

        LoadedQuestActor loaded;
        loaded.slot = fitted.slot.get();
        // step reads these entries back by key and accepts only doubles, so another number type
        // would silently fall back to its default.
        loaded.slot->userData["baseX"] = slotX;
        loaded.slot->userData["loadedAt"] = _elapsed;
        // Points to the middle of the stage: 1 for a slot at negative x, -1 for the other side.
        // Zero means no lunge.
        loaded.slot->userData["attackDirection"] = isAction ? (slotX < 0 ? 1.0 : -1.0) : 0.0;
        loaded.slot->userData["attackStrength"] = QuestStageMoments::attackStrengthFor(_description.moment);
        loaded.clip = clip;
        QuestStageDiagnostics& d = loaded.diagnostics;
        d = {actor.name, clip, model->source.displayName(), 0, 0, 0, fitted.scale, slotX,
             fitted.width, fitted.height, fitted.depth};
        // Rigged fallback models stand without a clip, and their counts in the diagnostics stay 0.
        // From other files only the first animation is played.
        if (!model->source.isRigged() && !model->animations.empty()) {
            d.animationCount = static_cast<int>(model->animations.size());
            const auto& first = *model->animations.front();
            auto anchored = QuestClipAnchoring::anchorClip(first, *rootNode);
            d.trackCount = static_cast<int>(first.tracks.size());
            d.anchoredTrackCount = static_cast<int>(anchored->tracks.size());
            // The mixer is bound to the model's root, below the slot, so the clip and the slot
            // movement in step do not overwrite each other.
            loaded.mixer = std::make_unique<scene3d::AnimationMixer>(*rootNode);
            loaded.action = loaded.mixer->clipAction(anchored, rootNode);
            QuestActorFitting::configureAnimationAction(*loaded.action, clip);
            loaded.action->reset().play();
        }
        // Moving the owner does not move the node, so the plain slot pointer taken above stays
        // valid.
        loaded.ownedSlot = std::move(fitted.slot);
        return loaded;
    } catch (const std::exception& error) {
        qWarning().noquote() << "[QuestRoll3dStage]" << actor.name + QStringLiteral("/") + clip << "failed:"
                             << error.what();
        return std::nullopt;
    }
}

QCoro::Task<void> QuestBattleScene::loadScene() {
    // The scene may be destroyed while a load is suspended. The token, the description and the
    // source are therefore held as locals, and after each wait the token is tested before any
    // member is read.
    const std::weak_ptr<int> alive = _alive;
    const int generation = ++_loadGeneration;
    const QuestStageDescription d = _description;
    const std::shared_ptr<QuestActorSource> source = _source;
    // The token is tested first, so the counter is not read from a destroyed scene. If a second
    // call raises the generation from 1 to 2, the first call resumes with 1, no longer matches and
    // drops its result.
    const auto current = [&] { return !alive.expired() && generation == _loadGeneration; };

    const QString heroClip = QuestStageMoments::clipFor(d.moment, d.hero.assetKey, true);
    std::optional<QuestLoadedModel> heroModel = co_await source->load(d.hero.assetKey, heroClip);
    // Tested apart from current(), because even counting a dropped load would write to a member.
    if (alive.expired()) {
        co_return;
    }
    if (!current()) {
        ++_droppedLoads;
        co_return;
    }
    std::optional<LoadedQuestActor> hero =
        prepareActor(std::move(heroModel), d.hero, QuestStageMoments::isHeroActionMoment(d.moment), heroClip,
                     d.hero.assetKey == QLatin1String("spark_sage_v2"), -kSlotX, kSlotYaw);

    const QString villainClip = QuestStageMoments::clipFor(d.moment, d.villain.assetKey, false);
    std::optional<QuestLoadedModel> villainModel = co_await source->load(d.villain.assetKey, villainClip);
    if (alive.expired()) {
        co_return;
    }
    if (!current()) {
        ++_droppedLoads;
        co_return;
    }
    std::optional<LoadedQuestActor> villain =
        prepareActor(std::move(villainModel), d.villain, QuestStageMoments::isVillainActionMoment(d.moment),
                     villainClip, false, kSlotX, -kSlotYaw);

    const QString prefix = QStringLiteral(" mode=both moment=") + d.moment;
    if (hero && villain) {
        _diagnostics = QStringLiteral("ready") + prefix + QLatin1Char(' ') + hero->diagnostics.summary() +
                       QStringLiteral(" | ") + villain->diagnostics.summary();
        commit(std::move(*hero), std::move(*villain));
    } else {
        // The other actor's new model goes too: the picture never mixes moments.
        const auto yes = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
        _diagnostics = QStringLiteral("missing") + prefix + QStringLiteral(" hero=") + yes(hero.has_value()) +
                       QStringLiteral(" villain=") + yes(villain.has_value());
        // Actors from an earlier load stay on stage when there are any, while the missing flag is
        // set all the same.
        _actorsShown = !_actors.empty();
        _modelsMissing = true;
    }
    // Called after success and after missing models, once the new state is in place. Dropped loads
    // do not reach it.
    if (_listener) {
        _listener();
    }
}

void QuestBattleScene::commit(LoadedQuestActor hero, LoadedQuestActor villain) {
    // The slot pointers are copied first, since clearing the actors would lose them while the
    // nodes are still in the scene.
    std::vector<scene3d::Object3D*> oldSlots;
    for (const LoadedQuestActor& actor : _actors) {
        oldSlots.push_back(actor.slot);
    }
    // Mixers point into their slots: they go before the nodes do.
    _actors.clear();
    for (scene3d::Object3D* slot : oldSlots) {
        _scene->remove(slot);
    }
    // The hero goes in first and so has index 0, which step uses for the timing of the sway.
    for (LoadedQuestActor* actor : {&hero, &villain}) {
        _scene->add(std::move(actor->ownedSlot));
        _actors.push_back(std::move(*actor));
    }
    _actorsShown = true;
    _modelsMissing = false;
}

// Sets each slot's place afresh from its stored base and the total time, so errors do not add up
// over frames. The clips then advance by the same dt.
void QuestBattleScene::step(double dt) {
    _elapsed += dt;
    for (std::size_t i = 0; i < _actors.size(); ++i) {
        scene3d::Object3D& slot = *_actors[i].slot;
        const auto number = [&](const char* key, double fallback) {
            const auto found = slot.userData.find(key);
            return found != slot.userData.end() && std::holds_alternative<double>(found->second)
                       ? std::get<double>(found->second)
                       : fallback;
        };
        const double baseX = number("baseX", slot.position.x);
        const double direction = number("attackDirection", 0);
        const double strength = number("attackStrength", 1);
        // Without a stored load time the actor counts as just loaded, with an age of 0.
        const double loadedAt = number("loadedAt", _elapsed);
        // Progress of the lunge, from 0 at load to 1 after kLungeSeconds, then held there. The
        // sine below turns it into a way out and back: 0 at the start, 1 at half time and 0 at the
        // end, once for each loaded actor.
        const double l = std::clamp(std::max(0.0, _elapsed - loadedAt) / kLungeSeconds, 0.0, 1.0);
        const double s = direction == 0 || l >= 1 ? 0.0 : std::sin(std::numbers::pi * l);
        // One bob takes about 2.6 seconds (2 pi / 2.4). The shift of 1.35 for the second actor
        // keeps the two from moving in unison.
        const double phase = _elapsed * 2.4 + static_cast<double>(i) * 1.35;
        slot.position.x = static_cast<float>(baseX + direction * s * kLungeReach * strength);
        slot.position.y = static_cast<float>(std::sin(phase) * 0.025);
        // The x and y angles are passed through, so the yaw given by the fitting survives. Only
        // the roll changes: a slow sway plus a lean against the direction of the lunge.
        slot.setRotation(slot.rotation().x, slot.rotation().y,
                         static_cast<float>(std::sin(phase * 0.7) * 0.015 - direction * s * 0.045 * strength));
    }
    for (LoadedQuestActor& actor : _actors) {
        if (actor.mixer) {
            actor.mixer->update(dt);
        }
    }
    // Damped controls need an update on every step, or the camera would not glide on after a drag.
    _controls->update();
}

} // namespace velmora
