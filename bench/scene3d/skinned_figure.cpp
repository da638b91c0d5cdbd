/*
 * Builds a walking test figure in code, and a lit stage that holds two of them. The bone table is
 * the common reference: its row numbers serve as skin indices, and its positions place both the
 * bones and the body parts. The figure's constructor makes the bone tree, merges weighted
 * cylinders, spheres and boxes into one geometry, binds the mesh to the skeleton and adds the
 * clip, whose tracks find bones by name. The stage places a figure and its clone and hands out the
 * clip; playing it is left to the caller.
 */
#include "skinned_figure.h"

#include "scene3d/animation/tracks/quaternion_keyframe_track.h"
#include "scene3d/animation/tracks/vector_keyframe_track.h"
#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/sphere_geometry.h"
#include "scene3d/lights/ambient_light.h"
#include "scene3d/lights/directional_light.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/objects/bone.h"
#include "scene3d/objects/mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace scene3d::bench {
namespace {

struct BoneSpec {
    // The walk's tracks use this name, as in "LeftThigh.quaternion", so a rename here needs the
    // same change there.
    const char* name;
    // Row of the parent in kBones, or -1 for a bone that hangs on the root group. A parent must
    // stand in an earlier row, because the constructor looks it up among the bones already made.
    int parent;
    glm::vec3 world; // bind position
};

// Bind pose: every bone unrotated, so its local position is the offset from its parent.
constexpr std::array<BoneSpec, 17> kBones{{
    {"Hips", -1, {0.0f, 0.95f, 0.0f}},
    {"Spine", 0, {0.0f, 1.15f, 0.0f}},
    {"Chest", 1, {0.0f, 1.35f, 0.0f}},
    {"Neck", 2, {0.0f, 1.55f, 0.0f}},
    {"Head", 3, {0.0f, 1.65f, 0.0f}},
    {"LeftUpperArm", 2, {0.22f, 1.50f, 0.0f}},
    {"LeftForearm", 5, {0.22f, 1.22f, 0.0f}},
    {"LeftHand", 6, {0.22f, 0.97f, 0.0f}},
    {"RightUpperArm", 2, {-0.22f, 1.50f, 0.0f}},
    {"RightForearm", 8, {-0.22f, 1.22f, 0.0f}},
    {"RightHand", 9, {-0.22f, 0.97f, 0.0f}},
    {"LeftThigh", 0, {0.1f, 0.90f, 0.0f}},
    {"LeftShin", 11, {0.1f, 0.50f, 0.0f}},
    {"LeftFoot", 12, {0.1f, 0.08f, 0.0f}},
    {"RightThigh", 0, {-0.1f, 0.90f, 0.0f}},
    {"RightShin", 14, {-0.1f, 0.50f, 0.0f}},
    {"RightFoot", 15, {-0.1f, 0.08f, 0.0f}},
}};

// Collects the parts of the body into one geometry with skin attributes.
struct Body {
    // These stay in step: each vertex adds three floats of position, three of normal, four skin
    // indices and four weights.
    std::vector<float> positions, normals, skinIndex, skinWeight;
    std::vector<std::uint32_t> index;

    // `weigh` gives each vertex (bind pose) its two bones and the second one's weight.
    template <class Weigh>
    void add(const BufferGeometry& part, const glm::mat4& place, Weigh weigh) {
        // The number of vertices already stored, taken before this part adds its own. With 100 in
        // place, the part's index 0 becomes 100.
        const auto base = static_cast<std::uint32_t>(positions.size() / 3);
        const BufferAttribute& p = *part.attribute("position");
        const BufferAttribute& n = *part.attribute("normal");
        // Normals take the rotation without the translation. This holds as long as `place` has no
        // uneven scale.
        const glm::mat3 turn(place);
        for (int i = 0; i < p.count(); ++i) {
            const glm::vec3 v = glm::vec3(place * glm::vec4(p.xyz(i), 1.0f));
            const glm::vec3 normal = glm::normalize(turn * n.xyz(i));
            positions.insert(positions.end(), {v.x, v.y, v.z});
            normals.insert(normals.end(), {normal.x, normal.y, normal.z});
            // The vertex is passed after placement, so `weigh` can compare it with the positions
            // in kBones. The last two of the four slots stay at weight 0, and the weights sum to
            // 1.
            const auto [first, second, weight] = weigh(v);
            skinIndex.insert(skinIndex.end(),
                             {static_cast<float>(first), static_cast<float>(second), 0, 0});
            skinWeight.insert(skinWeight.end(), {1.0f - weight, weight, 0, 0});
        }
        for (std::uint32_t i : *part.index()) {
            index.push_back(base + i);
        }
    }
};

// Body::add unpacks this by field order, so the order matters. The first bone gets the rest of the
// weight: 0.25 here leaves it 0.75.
struct Weights {
    int first;
    int second;
    float weight;
};

// A limb from bone `from` to the position of bone `to`, blending into `to` over its last fifth.
void addLimb(Body& body, int from, int to, float radius, int segments) {
    const glm::vec3 a = kBones[static_cast<std::size_t>(from)].world;
    const glm::vec3 b = kBones[static_cast<std::size_t>(to)].world;
    const float length = glm::distance(a, b);
    CylinderGeometry part(radius * 0.85f, radius, length, segments, segments / 2);
    // The cylinder runs along y centred on the origin; a limb hangs or rises from a to b.
    const glm::vec3 middle = (a + b) * 0.5f;
    // The half turn puts the cylinder's +y end at `from` for a rising limb too, as from neck to
    // head. There is no tilt, so both bones must share x and z.
    const float turn = b.y < a.y ? 0.0f : 3.14159265f;
    const glm::mat4 place = glm::rotate(glm::translate(glm::mat4(1.0f), middle), turn, {0, 0, 1});
    body.add(part, place, [&](glm::vec3 v) {
        // t runs from 0 at `from` to 1 at `to`; offsets across the axis drop out of the dot
        // product. At t = 0.9 the second weight is 0.1 / 0.2 * 0.5 = 0.25, and at the end it is
        // 0.5, where both bones pull equally.
        const float t = std::clamp(glm::dot(v - a, b - a) / (length * length), 0.0f, 1.0f);
        return Weights{from, to, std::clamp((t - 0.8f) / 0.2f, 0.0f, 1.0f) * 0.5f};
    });
}

// Ties a whole part to one bone, so it moves rigidly with it. Naming the bone twice with weight 0
// fits the two-bone form that Body::add expects.
void addBlob(Body& body, const BufferGeometry& part, glm::vec3 at, int bone) {
    body.add(part, glm::translate(glm::mat4(1.0f), at), [&](glm::vec3) {
        return Weights{bone, bone, 0.0f};
    });
}

// Flattens one quaternion per angle, in radians, into x, y, z, w. An angle of 0.5 about x gives
// about 0.247, 0, 0, 0.969. The number of angles must match the number of key times.
std::vector<float> turns(glm::vec3 axis, std::initializer_list<float> angles) {
    std::vector<float> values;
    for (float angle : angles) {
        const glm::quat q = glm::angleAxis(angle, glm::normalize(axis));
        values.insert(values.end(), {q.x, q.y, q.z, q.w});
    }
    return values;
}

} // namespace

SkinnedFigure::SkinnedFigure() {
    root = std::make_unique<Group>();
    root->name = "Figure";
    std::vector<Bone*> bones;
    for (const BoneSpec& spec : kBones) {
        auto bone = std::make_unique<Bone>();
        bone->name = spec.name;
        Object3D* parent = root.get();
        glm::vec3 local = spec.world;
        if (spec.parent >= 0) {
            parent = bones[static_cast<std::size_t>(spec.parent)];
            // LeftForearm at y 1.22 under LeftUpperArm at 1.50 gets a local y of -0.28.
            local -= kBones[static_cast<std::size_t>(spec.parent)].world;
        }
        bone->position = local;
        // The parent takes ownership and the list keeps plain pointers. Their order is that of the
        // table, which the skin indices rely on.
        bones.push_back(parent->add(std::move(bone)));
    }

    constexpr int kSegments = 24;
    Body body;
    // Torso: hips to neck, blending hips -> spine -> chest by height.
    {
        // Spans y 0.94 to 1.56. The bands meet without a jump: at 1.15 the spine has full weight
        // from both sides, and at 1.35 the chest has.
        CylinderGeometry torso(0.17f, 0.14f, 0.62f, kSegments, 12);
        body.add(torso, glm::translate(glm::mat4(1.0f), {0.0f, 1.25f, 0.0f}), [](glm::vec3 v) {
            if (v.y < 1.15f) {
                // The clamp catches the lowest ring, which at 0.94 lies just under the hips' 0.95.
                return Weights{0, 1, std::clamp((v.y - 0.95f) / 0.2f, 0.0f, 1.0f)};
            }
            if (v.y < 1.35f) {
                return Weights{1, 2, (v.y - 1.15f) / 0.2f};
            }
            return Weights{2, 2, 0.0f};
        });
    }
    addBlob(body, SphereGeometry(0.16f, kSegments, 12), {0.0f, 0.95f, 0.0f}, 0);
    addLimb(body, 3, 4, 0.05f, kSegments / 2);
    addBlob(body, SphereGeometry(0.12f, kSegments, 16), {0.0f, 1.76f, 0.0f}, 4);
    for (int side = 0; side < 2; ++side) {
        // First row of an arm; forearm and hand must follow in the next two rows. The legs below
        // count on the same layout for thigh, shin and foot.
        const int arm = side == 0 ? 5 : 8;
        // Round joints hide the seams where the limbs bend.
        for (int joint : {arm, arm + 1}) {
            addBlob(body, SphereGeometry(0.055f, kSegments / 2, 8),
                    kBones[static_cast<std::size_t>(joint)].world, joint);
        }
        addLimb(body, arm, arm + 1, 0.05f, kSegments);
        addLimb(body, arm + 1, arm + 2, 0.045f, kSegments);
        addBlob(body, SphereGeometry(0.05f, kSegments / 2, 8),
                kBones[static_cast<std::size_t>(arm + 2)].world - glm::vec3(0, 0.05f, 0), arm + 2);
        const int leg = side == 0 ? 11 : 14;
        addBlob(body, SphereGeometry(0.065f, kSegments / 2, 8),
                kBones[static_cast<std::size_t>(leg + 1)].world, leg + 1);
        addLimb(body, leg, leg + 1, 0.07f, kSegments);
        addLimb(body, leg + 1, leg + 2, 0.055f, kSegments);
        // The foot bone is at y 0.08, so the box reaches from 0.01 to 0.07. Shifted forward, it
        // runs from z -0.06 to 0.16, which makes +z the figure's front.
        addBlob(body, BoxGeometry(0.1f, 0.06f, 0.22f, 2, 1, 4),
                kBones[static_cast<std::size_t>(leg + 2)].world + glm::vec3(0, -0.04f, 0.05f),
                leg + 2);
    }
    auto geometry = std::make_shared<BufferGeometry>();
    geometry->setAttribute("position", BufferAttribute(std::move(body.positions), 3));
    geometry->setAttribute("normal", BufferAttribute(std::move(body.normals), 3));
    geometry->setAttribute("skinIndex", BufferAttribute(std::move(body.skinIndex), 4));
    geometry->setAttribute("skinWeight", BufferAttribute(std::move(body.skinWeight), 4));
    geometry->setIndex(std::move(body.index));

    auto material = std::make_shared<MeshStandardMaterial>();
    material->color = Color(0xC9A27Eu);
    material->roughness = 0.55f;
    auto skinned = std::make_unique<SkinnedMesh>(geometry, material);
    skinned->name = "Body";
    skinned->castShadow = true;
    mesh = root->add(std::move(skinned));
    // Brings the bones' world matrices up to date, so that the skeleton is built from the bind
    // pose. It has to come before any animation or move of the root.
    root->updateMatrixWorld();
    mesh->bind(std::make_shared<Skeleton>(bones));

    // Walk: arms and legs swing opposite, knees and elbows bend, the hips bob twice.
    const glm::vec3 x(1, 0, 0);
    std::vector<KeyframeTrack> tracks;
    // Five keys, 0.3 s apart, shared by all tracks. Each right limb repeats the left one's angles
    // half a cycle, or two keys, later.
    const std::vector<float> times{0.0f, 0.3f, 0.6f, 0.9f, 1.2f};
    // A positive turn about x swings a hanging limb towards -z, which is backwards. At time 0 the
    // left arm is back and the left thigh forward.
    tracks.push_back(QuaternionKeyframeTrack("LeftUpperArm.quaternion", times,
                                             turns(x, {0.5f, 0.0f, -0.5f, 0.0f, 0.5f})));
    tracks.push_back(QuaternionKeyframeTrack("RightUpperArm.quaternion", times,
                                             turns(x, {-0.5f, 0.0f, 0.5f, 0.0f, -0.5f})));
    // These angles add to the upper arm's, since the forearm is its child. They stay negative, so
    // the elbow bends only forwards; the shins stay at zero or above, so the knees bend only
    // backwards.
    tracks.push_back(QuaternionKeyframeTrack("LeftForearm.quaternion", times,
                                             turns(x, {-0.3f, -0.6f, -0.3f, -0.1f, -0.3f})));
    tracks.push_back(QuaternionKeyframeTrack("RightForearm.quaternion", times,
                                             turns(x, {-0.3f, -0.1f, -0.3f, -0.6f, -0.3f})));
    tracks.push_back(QuaternionKeyframeTrack("LeftThigh.quaternion", times,
                                             turns(x, {-0.45f, 0.0f, 0.45f, 0.0f, -0.45f})));
    tracks.push_back(QuaternionKeyframeTrack("RightThigh.quaternion", times,
                                             turns(x, {0.45f, 0.0f, -0.45f, 0.0f, 0.45f})));
    tracks.push_back(QuaternionKeyframeTrack("LeftShin.quaternion", times,
                                             turns(x, {0.1f, 0.7f, 0.1f, 0.0f, 0.1f})));
    tracks.push_back(QuaternionKeyframeTrack("RightShin.quaternion", times,
                                             turns(x, {0.1f, 0.0f, 0.1f, 0.7f, 0.1f})));
    // Twists everything above the hips, arms and head included, while the legs keep their
    // direction.
    tracks.push_back(QuaternionKeyframeTrack("Spine.quaternion", times,
                                             turns({0, 1, 0}, {0.12f, 0.0f, -0.12f, 0.0f, 0.12f})));
    // Cubic spline: in-tangent, value, out-tangent per key; flat at the top and bottom.
    tracks.push_back(VectorKeyframeTrack(
        "Hips.position", times,
        {0, 0, 0, 0, 0.95f, 0, 0, 0, 0,     0, 0, 0, 0, 0.91f, 0, 0, 0, 0,     0, 0, 0, 0, 0.95f,
         0, 0, 0, 0, 0,     0, 0, 0, 0.91f, 0, 0, 0, 0, 0,     0, 0, 0, 0.95f, 0, 0, 0, 0},
        Interpolation::CubicSpline));
    // The length equals the last key time, and each track ends on the value it starts with, so the
    // walk repeats without a jump.
    walk = std::make_shared<AnimationClip>("walk", 1.2f, std::move(tracks));
}

SkinnedFigureStage::SkinnedFigureStage(float aspect, bool shadows) {
    camera = std::make_unique<PerspectiveCamera>(38.0f, aspect, 0.01f, 100.0f);
    camera->position = {0.0f, 1.3f, 4.6f};
    camera->lookAt({0.0f, 0.9f, 0.0f});
    scene.add(std::make_unique<AmbientLight>(Color(0xFFFFFFu), 1.05f));
    auto key = std::make_unique<DirectionalLight>(Color(0xFFFFFFu), 1.75f);
    key->position = {2.7f, 4.2f, 4.0f};
    key->castShadow = shadows;
    key->shadow.mapSize = {1024, 1024};
    key->shadow.camera.left = key->shadow.camera.bottom = -3.0f;
    key->shadow.camera.right = key->shadow.camera.top = 3.0f;
    key->shadow.camera.far = 20.0f;
    key->shadow.bias = -0.0005f;
    // Called once the bounds and the far distance are set, so that the update takes them in.
    key->shadow.updateCamera();
    scene.add(std::move(key));
    auto back = std::make_unique<DirectionalLight>(Color(0x77DDFFu), 0.85f);
    back->position = {-3.5f, 2.6f, -3.0f};
    scene.add(std::move(back));
    auto floorMaterial = std::make_shared<MeshPhongMaterial>();
    floorMaterial->color = Color(0x111827u);
    floorMaterial->shininess = 12;
    auto floor =
        std::make_unique<Mesh>(std::make_shared<BoxGeometry>(6.4f, 0.04f, 3.0f), floorMaterial);
    // Half the floor's thickness, which puts its top at y = 0, where the figures stand.
    floor->position.y = -0.02f;
    floor->receiveShadow = shadows;
    scene.add(std::move(floor));

    SkinnedFigure figure;
    // Shared ownership keeps the clip alive after the local figure is gone.
    walk = figure.walk;
    // Walking across the view, so the swing of the limbs shows.
    figure.root->position = {-0.75f, 0.0f, 0.2f};
    figure.root->setRotationY(1.1f);
    // The copy has to be taken before the root is moved into the scene below, which leaves
    // figure.root null.
    std::unique_ptr<Object3D> copy = figure.root->clone();
    copy->position = {0.75f, 0.0f, -0.2f};
    copy->setRotationY(-1.1f);
    first = scene.add(std::move(figure.root));
    second = scene.add(std::move(copy));
}

} // namespace scene3d::bench
