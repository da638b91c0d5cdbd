/*
 * Measures a loaded actor model, scales it to the stage's size limits and hangs it in a slot node.
 * fitModel takes its measurements from visualBounds, once before and once after scaling, and
 * visualBounds adds the named bone nodes from boneBounds to the mesh vertices. The other two
 * functions prepare a copied model's meshes and set how its clip plays.
 */
#include "app/quest/stage/quest_actor_fitting.h"

#include "app/quest/stage/quest_stage_moments.h"

#include "scene3d/animation/animation_action.h"
#include "scene3d/animation/animation_clip.h"
#include "scene3d/objects/mesh.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velmora::QuestActorFitting {

namespace {

constexpr std::array<const char*, 10> kBoneWords{"armature", "hips", "spine", "neck", "head",
                                                  "shoulder", "arm", "hand", "leg", "foot"};

// Matches parts of names in any case, so "LeftForeArm" counts through "arm". The unsigned char
// parameter matters because tolower is undefined for negative char values.
bool isBoneName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kBoneWords.begin(), kBoneWords.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

} // namespace

std::optional<scene3d::Box3> boneBounds(scene3d::Object3D& root) {
    root.updateMatrixWorld(true);
    std::optional<scene3d::Box3> box;
    root.traverse([&](scene3d::Object3D& node) {
        if (isBoneName(node.name)) {
            // The box is made at the first match, so a model without bone nodes returns none, not
            // an empty box.
            if (!box) {
                box.emplace();
            }
            box->expandByPoint(node.getWorldPosition());
        }
    });
    return box;
}

scene3d::Box3 visualBounds(scene3d::Object3D& root) {
    root.updateMatrixWorld(true);
    scene3d::Box3 vertices;
    root.traverse([&](scene3d::Object3D& node) {
        if (!node.isMesh()) {
            return;
        }
        const auto& mesh = static_cast<scene3d::Mesh&>(node);
        const scene3d::BufferAttribute* positions = mesh.geometry ? mesh.geometry->attribute("position") : nullptr;
        if (positions == nullptr) {
            return;
        }
        for (int i = 0; i < positions->count(); ++i) {
            // Vertices are stored in the mesh's own space; the world matrix, refreshed above,
            // brings all nodes into one space.
            vertices.expandByPoint(glm::vec3(node.matrixWorld() * glm::vec4(positions->xyz(i), 1.0f)));
        }
    });
    const auto bones = boneBounds(root);
    if (vertices.isEmpty()) {
        return bones.value_or(scene3d::Box3{});
    }
    if (bones && !bones->isEmpty()) {
        vertices.expandByBox(*bones);
    }
    return vertices;
}

FittedQuestActor fitModel(std::unique_ptr<scene3d::Object3D> root, bool mirror, double slotX, double yaw) {
    const glm::vec3 size = visualBounds(*root).size();
    // The tightest axis decides, so proportions stay. A model 2 high, 1 wide and 0.5 deep allows
    // 0.49, 0.64 and 1.28; 0.49 wins and it ends 0.98 high. The 0.1 floor keeps flat or empty
    // models from dividing by zero.
    const double scale = std::min({0.98 / std::max<double>(size.y, 0.1), 0.64 / std::max<double>(size.x, 0.1),
                                   0.64 / std::max<double>(size.z, 0.1)});
    const auto s = static_cast<float>(scale);
    root->scale = glm::vec3(mirror ? -s : s, s, s);
    // Measured again because scaling and mirroring move the centre and the bottom. The position
    // set below replaces the old one, so the root must come in at the origin.
    const scene3d::Box3 fitted = visualBounds(*root);
    const glm::vec3 centre = fitted.isEmpty() ? glm::vec3(0.0f) : fitted.center();
    const float bottom = fitted.isEmpty() ? 0.0f : fitted.min.y;
    root->position = glm::vec3(-centre.x, -bottom, -centre.z);
    // The slot carries place and yaw, so later movement of the slot leaves the fit on the root
    // untouched.
    auto slot = std::make_unique<scene3d::Object3D>();
    slot->name = "quest_actor_slot";
    slot->position = glm::vec3(static_cast<float>(slotX), 0, 0);
    slot->setRotation(0, static_cast<float>(yaw), 0);
    slot->add(std::move(root));
    slot->updateMatrixWorld(true);
    const glm::vec3 extent = fitted.size();
    return {std::move(slot), scale, extent.x, extent.y, extent.z};
}

void freshenLoadedActorTree(scene3d::Object3D& root) {
    root.traverse([](scene3d::Object3D& node) {
        if (!node.isMesh()) {
            return;
        }
        auto& mesh = static_cast<scene3d::Mesh&>(node);
        if (mesh.geometry) {
            // Clones of a node share geometry and materials until replaced here; changes to one
            // copy would otherwise show in another.
            mesh.geometry = mesh.geometry->clone();
        }
        for (auto& material : mesh.materials) {
            if (material) {
                material = material->clone();
                material->side = scene3d::Side::Double;
            }
        }
    });
}

void configureAnimationAction(scene3d::AnimationAction& action, const QString& clip) {
    if (QuestStageMoments::isOneShotClip(clip)) {
        action.setLoop(scene3d::LoopMode::Once, 1);
        action.clampWhenFinished = false;
        action.setDuration(static_cast<float>(QuestStageMoments::oneShotDurationFor(clip)));
    } else {
        action.setLoop(scene3d::LoopMode::Repeat, scene3d::AnimationAction::kInfinite);
    }
}

} // namespace velmora::QuestActorFitting
