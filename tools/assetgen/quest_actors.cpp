/*
 * Turns each row of one actor table into skinned GLB models and a flat picture. For a model,
 * buildFigure sorts boxes, spheres and cones into five material parts tied to bones, and
 * buildActor then writes materials, skeleton, skin, mesh and at most one clip, in an order that
 * lets later items use the indices returned for earlier ones. The rest positions in kBones feed
 * the nodes, the inverse bind matrices and the bobbing clips. Bone b is node b + 1 throughout,
 * which is what ties the clips to the skeleton. paintActor shares the table's colours, head radius
 * and accessory, but places its shapes by its own pixel coordinates.
 */
#include "quest_actors.h"

#include "glb_writer.h"
#include "mesh_builder.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Picks extra geometry in buildFigure and extra shapes in paintActor, so a new value needs a case
// in both. buildActor also chooses the glow colour by it.
enum class Accessory { shieldAndLantern, hatAndPack, staffAndCone, horns };

// Colours are 0xAARRGGBB. `key` goes into the file paths, the scene name and the names of the skin
// and mesh node. headRadius is in model units; paintActor turns it into pixels.
struct ActorLook {
    const char* key;
    quint32 body;
    quint32 accent;
    quint32 skin;
    quint32 dark;
    float headRadius;
    Accessory accessory;
};

constexpr std::array<ActorLook, 4> kActors{{
    {"lantern_warden", 0xFF3E6FA8, 0xFFE8B84A, 0xFFF1C7A0, 0xFF1E2A3A, 0.17f, Accessory::shieldAndLantern},
    {"map_seeker", 0xFF3F8F5A, 0xFF7A5230, 0xFFE9B98F, 0xFF233126, 0.17f, Accessory::hatAndPack},
    {"spark_sage_v2", 0xFF6B4BC8, 0xFF5BE3FF, 0xFFF3CFB0, 0xFF241A45, 0.17f, Accessory::staffAndCone},
    {"key_imp_v2", 0xFFC0392B, 0xFF2B1B1B, 0xFFE0604E, 0xFF1A0E0E, 0.22f, Accessory::horns},
}};

// Each name ends up in a file name and must match a branch in clip(); a name without one would
// give an animation with no channels.
constexpr std::array<const char*, 7> kClips{"idle", "attack", "spell", "hit", "defeat", "victory", "talk"};

// The skeleton: names, parents and rest positions in model space. Every bone
// descends from Hips, the skin's common root.
enum Bone {
    // The values index kBones and the skin's joint list, so this order and the table's order must
    // change together.
    hips, spine, neck, head, leftShoulder, leftArm, leftHand, rightShoulder, rightArm, rightHand,
    leftLeg, leftFoot, rightLeg, rightFoot, boneCount
};

// `parent` is an index into kBones, or -1 for the root. `world` is measured from the model's
// origin, so users subtract the parent's position to get a node's own offset.
struct BoneRest {
    const char* name;
    int parent;
    std::array<float, 3> world;
};

// +x is the figure's left and it faces +z, with the arms hanging straight down. LeftHand, for
// example, lies 0.95 - 1.38 = -0.43 below LeftArm.
constexpr std::array<BoneRest, boneCount> kBones{{
    {"Hips", -1, {0, 0.9f, 0}},
    {"Spine", hips, {0, 1.05f, 0}},
    {"Neck", spine, {0, 1.45f, 0}},
    {"Head", neck, {0, 1.55f, 0}},
    {"LeftShoulder", spine, {0.2f, 1.4f, 0}},
    {"LeftArm", leftShoulder, {0.31f, 1.38f, 0}},
    {"LeftHand", leftArm, {0.31f, 0.95f, 0}},
    {"RightShoulder", spine, {-0.2f, 1.4f, 0}},
    {"RightArm", rightShoulder, {-0.31f, 1.38f, 0}},
    {"RightHand", rightArm, {-0.31f, 0.95f, 0}},
    {"LeftLeg", hips, {0.11f, 0.88f, 0}},
    {"LeftFoot", leftLeg, {0.11f, 0.08f, 0}},
    {"RightLeg", hips, {-0.11f, 0.88f, 0}},
    {"RightFoot", rightLeg, {-0.11f, 0.08f, 0}},
}};

std::array<float, 4> linearColor(quint32 argb) {
    // glTF colour factors are linear, and the power 2.2 approximates the sRGB curve: 0x80 becomes
    // about 0.22. The mask drops the higher channels left over by the shift; the input's alpha is
    // ignored.
    const auto channel = [](quint32 v) { return std::pow(static_cast<float>(v & 0xFF) / 255.0f, 2.2f); };
    return {channel(argb >> 16), channel(argb >> 8), channel(argb), 1.0f};
}

// An open cone about y from its base (y = 0) to the apex, with its base disc.
MeshData coneMesh(float radius, float height, int segments) {
    MeshData mesh;
    // The angle between wall and axis, which is also how far the wall's normal tilts upwards.
    // Radius 0.2 and height 0.42 give ny of about 0.43 and nr of about 0.90.
    const float slant = std::atan2(radius, height);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        // The apex has no single normal, so each triangle brings its own copy of it, with a normal
        // halfway between those of its two base corners.
        const float am = (a0 + a1) / 2;
        const int base = mesh.vertexCount();
        const float ny = std::sin(slant);
        const float nr = std::cos(slant);
        mesh.vertex(radius * std::sin(a0), 0, radius * std::cos(a0), nr * std::sin(a0), ny, nr * std::cos(a0), 0, 1);
        mesh.vertex(radius * std::sin(a1), 0, radius * std::cos(a1), nr * std::sin(a1), ny, nr * std::cos(a1), 1, 1);
        mesh.vertex(0, height, 0, nr * std::sin(am), ny, nr * std::cos(am), 0.5f, 0);
        mesh.triangle(base, base + 1, base + 2);
    }
    mesh.append(discMesh(radius, 0, segments, false));
    return mesh;
}

// The parts of one material, each following one bone.
class SkinnedPart {
public:
    // Places the piece in model space, not relative to the bone. Every new vertex gets four joints
    // and four weights, the layout of a glTF skin, with the full weight on the first, so pieces
    // move rigidly and do not bend. The joint number is the Bone value itself, without the + 1
    // used for nodes.
    void add(const MeshData& piece, Bone bone, float x, float y, float z) {
        const int before = _mesh.vertexCount();
        _mesh.append(piece, x, y, z);
        for (int v = before; v < _mesh.vertexCount(); ++v) {
            _joints.insert(_joints.end(), {static_cast<std::uint16_t>(bone), 0, 0, 0});
            _weights.insert(_weights.end(), {1, 0, 0, 0});
        }
    }
    bool empty() const { return _mesh.vertexCount() == 0; }
    GlbPrimitive primitive(int material) const { return {_mesh, material}; }
    GlbSkinWeights weights() const { return {_joints, _weights}; }

private:
    MeshData _mesh;
    std::vector<std::uint16_t> _joints;
    std::vector<float> _weights;
};

// One part per material, since a glTF primitive has a single material.
struct Figure {
    SkinnedPart body, accent, skin, dark, glow;
};

Figure buildFigure(const ActorLook& look) {
    Figure f;
    // Centres the head 0.8 radii above the head bone, so a larger head grows mostly upwards.
    // Radius 0.17 gives 1.686, and 0.22 gives 1.726.
    const float headY = 1.55f + look.headRadius * 0.8f;
    f.body.add(boxMesh(0.42f, 0.5f, 0.26f), spine, 0, 1.17f, 0);
    f.dark.add(boxMesh(0.38f, 0.18f, 0.24f), hips, 0, 0.9f, 0);
    f.accent.add(boxMesh(0.44f, 0.06f, 0.28f), spine, 0, 0.98f, 0);
    f.skin.add(sphereMesh(look.headRadius, 14, 10), head, 0, headY, 0);
    // Mirrors the paired pieces: +1 is the figure's left, in line with the positive x of the left
    // bones.
    for (const float side : {1.0f, -1.0f}) {
        const bool left = side > 0;
        // The eye's front lies 0.005 beyond the head radius, so it stays visible in front of the
        // curved surface.
        f.dark.add(boxMesh(0.045f, 0.06f, 0.02f), head, 0.065f * side, headY + 0.02f, look.headRadius - 0.005f);
        // The box spans y 0.96 to 1.38. Its top is level with the arm bone, so a rotation of that
        // bone swings it from the shoulder.
        f.body.add(boxMesh(0.11f, 0.42f, 0.11f), left ? leftArm : rightArm, 0.31f * side, 1.17f, 0);
        f.skin.add(sphereMesh(0.065f, 8, 6), left ? leftHand : rightHand, 0.31f * side, 0.92f, 0);
        f.dark.add(boxMesh(0.14f, 0.72f, 0.14f), left ? leftLeg : rightLeg, 0.11f * side, 0.5f, 0);
        f.accent.add(boxMesh(0.15f, 0.08f, 0.24f), left ? leftFoot : rightFoot, 0.11f * side, 0.04f, 0.04f);
    }
    switch (look.accessory) {
    case Accessory::shieldAndLantern:
        f.accent.add(boxMesh(0.3f, 0.38f, 0.05f), leftHand, 0.38f, 0.98f, 0.1f);
        // Shares the larger plate's centre in x and y but reaches further forward, to z 0.16
        // against 0.125, so the plate shows as a border around it.
        f.body.add(boxMesh(0.2f, 0.26f, 0.06f), leftHand, 0.38f, 0.98f, 0.13f);
        f.accent.add(boxMesh(0.09f, 0.12f, 0.09f), rightHand, -0.31f, 0.8f, 0.02f);
        f.glow.add(sphereMesh(0.04f, 8, 6), rightHand, -0.31f, 0.8f, 0.02f);
        f.accent.add(boxMesh(0.4f, 0.08f, 0.3f), spine, 0, 1.4f, 0);
        break;
    case Accessory::hatAndPack:
        f.accent.add(boxMesh(0.5f, 0.03f, 0.5f), head, 0, headY + 0.12f, 0);
        f.accent.add(boxMesh(0.26f, 0.14f, 0.26f), head, 0, headY + 0.2f, 0);
        // The pack's front at z -0.12 reaches just inside the torso's back at -0.13, which leaves
        // no gap between them.
        f.accent.add(boxMesh(0.3f, 0.36f, 0.14f), spine, 0, 1.2f, -0.19f);
        f.glow.add(boxMesh(0.16f, 0.12f, 0.02f), rightHand, -0.31f, 0.88f, 0.08f);
        break;
    case Accessory::staffAndCone:
        f.accent.add(coneMesh(0.2f, 0.42f, 12), head, 0, headY + 0.1f, 0);
        // The staff spans y 0.35 to 1.55 and the sphere starts at 1.52, so the two overlap. Both
        // follow the right hand and swing as one piece.
        f.dark.add(boxMesh(0.04f, 1.2f, 0.04f), rightHand, -0.31f, 0.95f, 0.06f);
        f.glow.add(sphereMesh(0.08f, 10, 8), rightHand, -0.31f, 1.6f, 0.06f);
        f.body.add(boxMesh(0.5f, 0.3f, 0.3f), hips, 0, 0.75f, 0);
        break;
    case Accessory::horns:
        for (const float side : {1.0f, -1.0f}) {
            // The cone's base is 0.15 above the head's centre. With radius 0.22 the sphere is
            // about 0.184 high at x = 0.12, so the base is sunk into the head.
            f.accent.add(coneMesh(0.05f, 0.2f, 8), head, 0.12f * side, headY + 0.15f, 0);
        }
        f.glow.add(boxMesh(0.12f, 0.05f, 0.02f), head, 0, headY - 0.08f, look.headRadius - 0.01f);
        f.dark.add(coneMesh(0.04f, 0.4f, 6), hips, 0, 0.8f, -0.14f);
        break;
    }
    return f;
}

// Quaternion (x, y, z, w) of `angle` radians about a unit axis.
std::array<float, 4> axisAngle(std::array<float, 3> axis, float angle) {
    // A quaternion holds half the angle. For -2.4 about x the result is about (-0.93, 0, 0, 0.36).
    // An axis that is not of unit length would give a quaternion that is not either.
    const float s = std::sin(angle / 2);
    return {axis[0] * s, axis[1] * s, axis[2] * s, std::cos(angle / 2)};
}

// Time in seconds from the start of the clip, angle in radians from the rest pose.
struct RotationKey {
    float time;
    float angle;
};

// All keys turn about the same axis and must come in rising time order. The value replaces the
// node's rotation, and as the bones rest unrotated, angle 0 is the rest pose. The + 1 skips the
// Armature at node 0.
GlbChannel rotation(Bone bone, std::array<float, 3> axis, std::initializer_list<RotationKey> keys) {
    GlbChannel channel{static_cast<int>(bone) + 1, "rotation", {}, {}, "LINEAR"};
    for (const RotationKey& key : keys) {
        channel.times.push_back(key.time);
        const auto q = axisAngle(axis, key.angle);
        channel.values.insert(channel.values.end(), q.begin(), q.end());
    }
    return channel;
}

// A smooth bob of a bone's rest offset on a cubic spline: flat tangents at
// every key, the middle key lifted by `lift`.
GlbChannel splineBob(Bone bone, float duration, float lift) {
    const auto& rest = kBones[bone];
    // An animated translation replaces the node's offset from its parent, so the rest offset has
    // to be part of each key. For the head that is 1.55 - 1.45 = 0.1, and a lift of 0.015 makes
    // the middle key 0.115.
    std::array<float, 3> local = rest.world;
    if (rest.parent >= 0) {
        for (int k = 0; k < 3; ++k) {
            local[static_cast<std::size_t>(k)] -= kBones[static_cast<std::size_t>(rest.parent)].world[static_cast<std::size_t>(k)];
        }
    }
    GlbChannel channel{static_cast<int>(bone) + 1, "translation", {0, duration / 2, duration}, {}, "CUBICSPLINE"};
    for (const float dy : {0.0f, lift, 0.0f}) {
        // A cubic spline key is stored as in-tangent, value, out-tangent: nine floats, with zero
        // tangents so the motion eases in and out.
        channel.values.insert(channel.values.end(), {0, 0, 0, local[0], local[1] + dy, local[2], 0, 0, 0});
    }
    return channel;
}

// A hips translation (the root motion the stage strips again).
GlbChannel hipsMotion(std::initializer_list<std::array<float, 4>> keys) {
    // Each key is time, x, lift, z. The 0.9 below repeats the rest height of Hips in kBones and
    // must follow it; {0.55, 0, -0.05, 0.2} becomes the position (0, 0.85, 0.2).
    GlbChannel channel{static_cast<int>(hips) + 1, "translation", {}, {}, "LINEAR"};
    for (const auto& key : keys) {
        channel.times.push_back(key[0]);
        channel.values.insert(channel.values.end(), {key[1], 0.9f + key[2], key[3]});
    }
    return channel;
}

// A positive angle about x tips an upright bone forwards but swings a hanging arm backwards, so
// raised arms use negative angles. About z a positive angle lifts the left arm outwards, and the
// right arm needs the opposite sign.
constexpr std::array<float, 3> kX{1, 0, 0};
constexpr std::array<float, 3> kY{0, 1, 0};
constexpr std::array<float, 3> kZ{0, 0, 1};

// Idle, attack, spell, hit and talk end in the pose they start from, so they can repeat or return
// to rest without a jump. Defeat and victory end in a different pose. Within a clip the longest
// channels share one end time, which a change of length has to keep.
GlbAnimation clip(const std::string& name) {
    GlbAnimation a{name, {}};
    auto& c = a.channels;
    if (name == "idle") {
        c.push_back(rotation(spine, kZ, {{0, 0}, {0.5f, 0.04f}, {1, 0}, {1.5f, -0.04f}, {2, 0}}));
        c.push_back(rotation(leftArm, kZ, {{0, 0.08f}, {1, 0.14f}, {2, 0.08f}}));
        c.push_back(rotation(rightArm, kZ, {{0, -0.08f}, {1, -0.14f}, {2, -0.08f}}));
        c.push_back(splineBob(head, 2, 0.015f));
        c.push_back(hipsMotion({{0, 0, 0, 0}, {1, 0, -0.01f, 0}, {2, 0, 0, 0}}));
    } else if (name == "attack") {
        // The arm goes up and back until 0.3 s, then comes down by 0.55 s, the moment the hips are
        // furthest forward and the spine has twisted the other way.
        c.push_back(rotation(rightArm, kX, {{0, 0}, {0.3f, -2.4f}, {0.55f, -0.5f}, {0.9f, 0}}));
        c.push_back(rotation(spine, kY, {{0, 0}, {0.3f, 0.25f}, {0.55f, -0.3f}, {0.9f, 0}}));
        c.push_back(rotation(leftArm, kX, {{0, 0}, {0.3f, 0.4f}, {0.9f, 0}}));
        c.push_back(hipsMotion({{0, 0, 0, 0}, {0.55f, 0, -0.05f, 0.2f}, {0.9f, 0, 0, 0}}));
    } else if (name == "spell") {
        c.push_back(rotation(leftArm, kX, {{0, 0}, {0.4f, -2.6f}, {0.7f, -2.0f}, {1, 0}}));
        c.push_back(rotation(rightArm, kX, {{0, 0}, {0.4f, -2.6f}, {0.7f, -2.0f}, {1, 0}}));
        c.push_back(rotation(spine, kX, {{0, 0}, {0.4f, -0.15f}, {1, 0}}));
        c.push_back(rotation(head, kX, {{0, 0}, {0.4f, -0.25f}, {1, 0}}));
    } else if (name == "hit") {
        c.push_back(rotation(spine, kX, {{0, 0}, {0.12f, -0.35f}, {0.5f, 0}}));
        c.push_back(rotation(head, kX, {{0, 0}, {0.12f, -0.3f}, {0.5f, 0}}));
        c.push_back(rotation(leftArm, kZ, {{0, 0}, {0.12f, 0.5f}, {0.5f, 0}}));
        c.push_back(rotation(rightArm, kZ, {{0, 0}, {0.12f, -0.5f}, {0.5f, 0}}));
    } else if (name == "defeat") {
        c.push_back(rotation(spine, kX, {{0, 0}, {0.6f, 1.0f}, {1.2f, 1.1f}}));
        // Rotations add up along the chain: the spine's 1.1 and the head's 0.5 leave the head
        // tipped by 1.6 radians, about 92 degrees.
        c.push_back(rotation(head, kX, {{0, 0}, {0.6f, 0.45f}, {1.2f, 0.5f}}));
        c.push_back(rotation(leftArm, kX, {{0, 0}, {1.2f, -0.6f}}));
        c.push_back(rotation(rightArm, kX, {{0, 0}, {1.2f, -0.6f}}));
        c.push_back(rotation(leftLeg, kX, {{0, 0}, {1.2f, -0.5f}}));
        c.push_back(rotation(rightLeg, kX, {{0, 0}, {1.2f, -0.5f}}));
    } else if (name == "victory") {
        c.push_back(rotation(leftArm, kZ, {{0, 0}, {0.4f, 2.6f}, {0.8f, 2.3f}, {1.2f, 2.6f}}));
        c.push_back(rotation(rightArm, kZ, {{0, 0}, {0.4f, -2.6f}, {0.8f, -2.3f}, {1.2f, -2.6f}}));
        c.push_back(rotation(head, kX, {{0, 0}, {0.4f, -0.2f}, {1.2f, -0.1f}}));
        c.push_back(hipsMotion({{0, 0, 0, 0}, {0.4f, 0, 0.18f, 0}, {0.8f, 0, 0, 0}, {1.2f, 0, 0.1f, 0}}));
    } else if (name == "talk") {
        c.push_back(rotation(head, kX, {{0, 0}, {0.4f, 0.12f}, {0.8f, 0}, {1.2f, 0.12f}, {1.6f, 0}}));
        c.push_back(rotation(rightArm, kX, {{0, 0}, {0.4f, -0.7f}, {0.8f, -0.5f}, {1.2f, -0.7f}, {1.6f, 0}}));
        c.push_back(splineBob(spine, 1.6f, 0.01f));
    }
    return a;
}

// A null clipName gives the model alone. With a clip, the file still holds the whole figure and
// skeleton, so each one can be loaded by itself.
QByteArray buildActor(const ActorLook& look, const char* clipName) {
    GlbWriter writer;
    const Figure figure = buildFigure(look);
    const int body = writer.addMaterial({"body", linearColor(look.body), 0.0f, 0.7f, {0, 0, 0}, {}, false, false});
    const int accent = writer.addMaterial({"accent", linearColor(look.accent), 0.2f, 0.5f, {0, 0, 0}, {}, false, false});
    const int skin = writer.addMaterial({"skin", linearColor(look.skin), 0.0f, 0.8f, {0, 0, 0}, {}, false, false});
    const int dark = writer.addMaterial({"dark", linearColor(look.dark), 0.0f, 0.9f, {0, 0, 0}, {}, false, false});
    // The sage's staff tip is cyan, while the other three actors share an amber glow.
    const auto glowColor = linearColor(look.accessory == Accessory::staffAndCone ? 0xFF5BE3FF : 0xFFFFC35A);
    const int glow = writer.addMaterial(
        {"glow", glowColor, 0.0f, 0.4f, {glowColor[0], glowColor[1], glowColor[2]}, {}, false, false});

    // Node 0 is the plain Armature; the bones follow in table order.
    const int armature = writer.addNode({"Armature", {0, 0, 0}, {0, 0, 0, 1}, {}, {1}});
    // Sixteen floats per bone, stored column by column, so the translation comes in the last
    // column. For LeftHand it is (-0.31, -0.95, 0), which brings a model-space vertex into the
    // bone's own space.
    std::vector<float> inverseBind;
    std::vector<int> joints;
    for (std::size_t b = 0; b < kBones.size(); ++b) {
        const BoneRest& bone = kBones[b];
        std::array<float, 3> local = bone.world;
        if (bone.parent >= 0) {
            for (std::size_t k = 0; k < 3; ++k) {
                local[k] -= kBones[static_cast<std::size_t>(bone.parent)].world[k];
            }
        }
        // Children are listed by node index before those nodes exist. This holds only while the
        // bones are added straight after the Armature and in table order; another node in between
        // would shift every index.
        std::vector<int> children;
        for (std::size_t c = 0; c < kBones.size(); ++c) {
            if (kBones[c].parent == static_cast<int>(b)) {
                children.push_back(static_cast<int>(c) + 1);
            }
        }
        // Pushed in table order, so position b in this list is the joint number that SkinnedPart
        // stores for bone b.
        joints.push_back(writer.addNode({bone.name, local, {0, 0, 0, 1}, {}, children}));
        // Rest bones carry no rotation: the inverse bind is a translation.
        inverseBind.insert(inverseBind.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -bone.world[0],
                                               -bone.world[1], -bone.world[2], 1});
    }
    const int skinIndex = writer.addSkin({std::string(look.key) + "_skin", joints, inverseBind, joints.front()});
    // Entry i of one list belongs to entry i of the other, so both are filled in the same step and
    // a part without vertices is left out of both.
    std::vector<GlbPrimitive> primitives;
    std::vector<GlbSkinWeights> weights;
    const std::pair<const SkinnedPart*, int> parts[] = {
        {&figure.body, body}, {&figure.accent, accent}, {&figure.skin, skin}, {&figure.dark, dark}, {&figure.glow, glow}};
    for (const auto& [part, material] : parts) {
        if (!part->empty()) {
            primitives.push_back(part->primitive(material));
            weights.push_back(part->weights());
        }
    }
    const int mesh = writer.addSkinnedNode({std::string(look.key) + "_body", {0, 0, 0}, {0, 0, 0, 1}, primitives, {}},
                                           skinIndex, weights);
    // The mesh node stands beside the Armature rather than under it, since in glTF the joints, not
    // the node's own transform, place a skinned mesh.
    writer.setRootNodes({armature, mesh});
    writer.setSceneName(look.key);
    if (clipName != nullptr) {
        writer.addAnimation(clip(clipName));
    }
    return writer.write();
}

// fromRgba keeps the alpha byte, which the plain QColor constructor would replace with full
// opacity.
QColor colorOf(quint32 argb) { return QColor::fromRgba(argb); }

QImage paintActor(const ActorLook& look) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 150), 4));
    // The head is drawn at 140 pixels per model unit: radius 0.17 becomes 23.8 pixels and 0.22
    // becomes 30.8. The larger head's centre moves up by 3.5 pixels, which keeps its lower edge at
    // about 85, just above the torso's top at 86.
    const float headR = look.headRadius * 140;
    const QPointF headCentre(128, 58 + (0.17f * 140 - headR) * 0.5f);
    // Legs, feet, arms, torso, head, face: the figure seen from the front.
    p.setBrush(colorOf(look.dark));
    p.drawRoundedRect(QRectF(98, 150, 24, 80), 8, 8);
    p.drawRoundedRect(QRectF(134, 150, 24, 80), 8, 8);
    p.setBrush(colorOf(look.accent));
    p.drawRoundedRect(QRectF(92, 224, 32, 16), 6, 6);
    p.drawRoundedRect(QRectF(132, 224, 32, 16), 6, 6);
    p.setBrush(colorOf(look.body));
    // The arms come before the torso and the hands after it, so overlaps look right from the
    // front. The figure's left is on the picture's right, which is why the shield is drawn there.
    p.drawRoundedRect(QRectF(66, 92, 20, 70), 9, 9);
    p.drawRoundedRect(QRectF(170, 92, 20, 70), 9, 9);
    p.drawRoundedRect(QRectF(88, 86, 80, 80), 16, 16);
    p.setBrush(colorOf(look.accent));
    p.drawRect(QRectF(88, 150, 80, 10));
    p.setBrush(colorOf(look.skin));
    p.drawEllipse(QPointF(76, 168), 11, 11);
    p.drawEllipse(QPointF(180, 168), 11, 11);
    p.drawEllipse(headCentre, headR, headR);
    // The small eyes are filled without an outline; the pen is set again afterwards for the
    // accessories.
    p.setPen(Qt::NoPen);
    p.setBrush(colorOf(look.dark));
    p.drawEllipse(QPointF(headCentre.x() - 9, headCentre.y() + 2), 4, 5);
    p.drawEllipse(QPointF(headCentre.x() + 9, headCentre.y() + 2), 4, 5);
    p.setPen(QPen(QColor(0, 0, 0, 150), 4));
    switch (look.accessory) {
    case Accessory::shieldAndLantern:
        p.setBrush(colorOf(look.accent));
        p.drawRoundedRect(QRectF(168, 130, 44, 56), 10, 10);
        p.setBrush(colorOf(look.body));
        p.drawRoundedRect(QRectF(178, 142, 24, 32), 6, 6);
        p.setBrush(QColor(0xFF, 0xC3, 0x5A));
        p.drawEllipse(QPointF(70, 196), 10, 12);
        break;
    case Accessory::hatAndPack:
        p.setBrush(colorOf(look.accent));
        p.drawRoundedRect(QRectF(80, headCentre.y() - headR - 2, 96, 10), 4, 4);
        p.drawRoundedRect(QRectF(104, headCentre.y() - headR - 22, 48, 24), 6, 6);
        p.setBrush(QColor(0xF4, 0xE3, 0xB5));
        p.drawRect(QRectF(52, 150, 26, 20));
        break;
    // The braces give `hat` its own scope; without them the jump to the next case would cross its
    // initialisation, which C++ does not allow.
    case Accessory::staffAndCone: {
        p.setBrush(colorOf(look.dark));
        p.drawRoundedRect(QRectF(55, 40, 8, 190), 3, 3);
        p.setBrush(colorOf(look.accent));
        p.drawEllipse(QPointF(59, 36), 14, 14);
        QPainterPath hat;
        hat.moveTo(96, headCentre.y() - headR + 10);
        hat.lineTo(128, 0 + 4);
        hat.lineTo(160, headCentre.y() - headR + 10);
        hat.closeSubpath();
        p.drawPath(hat);
        break;
    }
    case Accessory::horns:
        // `side` mirrors one triangle about the picture's centre line at x = 128.
        for (const int side : {-1, 1}) {
            QPainterPath horn;
            horn.moveTo(128 + side * 14, headCentre.y() - headR + 8);
            horn.lineTo(128 + side * 34, headCentre.y() - headR - 26);
            horn.lineTo(128 + side * 32, headCentre.y() - headR + 14);
            horn.closeSubpath();
            p.setBrush(colorOf(look.accent));
            p.drawPath(horn);
        }
        p.setPen(QPen(QColor(0xFF, 0xC3, 0x5A), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 200 and spanning 140 ends at 340, so the lower part of the oval is drawn as
        // a grin.
        p.drawArc(QRectF(headCentre.x() - 14, headCentre.y() + 6, 28, 16), 200 * 16, 140 * 16);
        break;
    }
    p.end();
    return image;
}

} // namespace

// Gives one file without animation and seven with a clip for each of the four actors, 32 in all.
// The figure is built anew for each file.
std::vector<QuestActorFile> questActorModels() {
    std::vector<QuestActorFile> files;
    for (const ActorLook& look : kActors) {
        const std::string key = look.key;
        files.push_back({"quest_roll/meshy/rigged/" + key + ".glb", buildActor(look, nullptr)});
        for (const char* clipName : kClips) {
            files.push_back({"quest_roll/meshy/animations/" + key + "_" + clipName + ".glb", buildActor(look, clipName)});
        }
    }
    return files;
}

// Gives one transparent picture per actor, named by the same key as its models.
std::vector<QuestActorImage> questActorImages() {
    std::vector<QuestActorImage> images;
    for (const ActorLook& look : kActors) {
        images.push_back({std::string("quest_roll/meshy/refine/") + look.key + "_alpha.png", paintActor(look)});
    }
    return images;
}

} // namespace assetgen
