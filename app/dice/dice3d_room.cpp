/*
 * Builds the scenery around the dice as a tree of meshes under one parent, then moves a few of its
 * parts as time passes. The build step reads colours from the look and counts, seeds and switches
 * from the style key, adds the table and horizon, and then either a grid with rain or two floating
 * clouds, with street props on top when the style asks for them. The parent owns the whole tree;
 * the returned struct keeps plain pointers into it, so it must not be used after the parent is
 * gone. Later motion depends on the clock value alone.
 */
#include "app/dice/dice3d_room.h"

#include "app/dice/dice3d_room_style.h"

#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/cylinder_geometry.h"
#include "scene3d/geometries/lathe_geometry.h"
#include "scene3d/geometries/plane_geometry.h"
#include "scene3d/geometries/ring_geometry.h"
#include "scene3d/geometries/torus_geometry.h"
#include "scene3d/helpers/grid_helper.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/materials/points_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/objects/points.h"
#include "scene3d/textures/texture.h"

#include <cmath>
#include <numbers>

namespace velmora {

namespace {

using scene3d::Color;
using scene3d::Mesh;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// Look colours carry alpha in the top byte, while the materials here take plain 0xRRGGBB, so the
// alpha is masked off first.
std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }

std::shared_ptr<scene3d::MeshPhongMaterial> shiny(std::uint32_t colour, float shininess,
                                                  std::uint32_t specular = 0x111111u,
                                                  std::uint32_t emissive = 0) {
    auto m = std::make_shared<scene3d::MeshPhongMaterial>();
    m->color = Color(colour);
    m->shininess = shininess;
    m->specular = Color(specular);
    m->emissive = Color(emissive);
    return m;
}

// Glows and haze ignore the lights and leave the depth buffer alone, so a faint surface does not
// hide what is drawn behind it later.
std::shared_ptr<scene3d::MeshBasicMaterial> unlit(std::uint32_t colour, float opacity) {
    auto m = std::make_shared<scene3d::MeshBasicMaterial>();
    m->color = Color(colour);
    m->transparent = true;
    m->opacity = opacity;
    m->depthWrite = false;
    m->toneMapped = false;
    return m;
}

// The parent takes ownership; the returned pointer is for further posing and is valid while the
// mesh stays in the tree.
Mesh* add(scene3d::Object3D& parent, std::shared_ptr<scene3d::BufferGeometry> geometry,
          std::shared_ptr<scene3d::Material> material, glm::vec3 at) {
    auto* mesh = parent.add(std::make_unique<Mesh>(std::move(geometry), std::move(material)));
    mesh->position = at;
    return mesh;
}

// Flattens the points to x, y, z triples, the layout that the item size of 3 declares. The same
// count, seed and flags give the same cloud again.
void addCloud(scene3d::Object3D& parent, std::uint32_t colour, int count, std::int64_t seed,
              bool rain, bool outer) {
    const auto points = diceRoomPoints(count, seed, rain, outer);
    std::vector<float> xyz;
    for (const auto& p : points) {
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
    }
    auto geometry = std::make_shared<scene3d::BufferGeometry>();
    geometry->setAttribute("position", scene3d::BufferAttribute(std::move(xyz), 3));
    auto material = std::make_shared<scene3d::PointsMaterial>();
    material->color = Color(colour);
    material->size = rain || outer ? 0.46f : 0.68f;
    material->sizeAttenuation = true;
    material->transparent = true;
    material->opacity = rain ? 0.72f : 0.78f;
    material->depthWrite = false;
    material->toneMapped = false;
    parent.add(std::make_unique<scene3d::Points>(std::move(geometry), std::move(material)));
}

struct StreetMaterials {
    std::shared_ptr<scene3d::MeshPhongMaterial> note;
    std::shared_ptr<scene3d::MeshPhongMaterial> edge;
    std::shared_ptr<scene3d::MeshPhongMaterial> band;
};

void addBrick(scene3d::Object3D& group, const StreetMaterials& m, float x, float y, float z,
              float yaw) {
    auto geometry = std::make_shared<scene3d::BoxGeometry>(5.6f, 1.15f, 2.7f);
    auto* brick = group.add(std::make_unique<Mesh>(geometry, m.edge));
    // Face order +x, -x, +y, -y, +z, -z: the banknote on top and bottom.
    brick->materials = {m.edge, m.edge, m.note, m.note, m.edge, m.edge};
    brick->position = {x, y + 0.575f, z};
    brick->setRotationY(yaw);
    add(*brick, std::make_shared<scene3d::BoxGeometry>(1.1f, 1.2f, 2.76f), m.band, {0, 0, 0});
}

void addLooseBill(scene3d::Object3D& group, const StreetMaterials& m, float x, float z,
                  float angle) {
    auto* bill = add(group, std::make_shared<scene3d::PlaneGeometry>(5.2f, 2.5f), m.note,
                     {x, 0.05f, z});
    // The plane is built upright, so a quarter turn about x lays it flat; the 0.05 lift keeps it
    // off the floor surface at height 0.
    bill->setRotation(-kHalfPi, 0, angle);
}

// The profile lists (radius, height) pairs from bottom to top. Both ends sit at radius 0.01, which
// all but closes the base and the top.
void addLathe(scene3d::Object3D& group, std::vector<glm::vec2> profile,
              std::shared_ptr<scene3d::Material> material, glm::vec3 at) {
    add(group, std::make_shared<scene3d::LatheGeometry>(std::move(profile), 24), material, at);
}

// y is the middle of the sleeve, not its foot. The call changes the material it receives to double
// sided, so pass one that no other mesh needs single sided. The bottle label shows the fit: radius
// 1.58 over glass of 1.55, height 2.6 around 2.9, so it covers 1.6 to 4.2 on the straight wall.
void addSleeve(scene3d::Object3D& group, float radius, float height, float y,
               std::shared_ptr<scene3d::MeshPhongMaterial> material, float x, float z,
               bool open = true) {
    material->side = scene3d::Side::Double;
    add(group, std::make_shared<scene3d::CylinderGeometry>(radius, radius, height, 24, 1, open),
        material, {x, y, z});
}

std::vector<scene3d::Object3D*> buildStreetProps(scene3d::Object3D& room) {
    auto* group = room.add(std::make_unique<scene3d::Group>());
    group->name = "dice_street_props";
    const QByteArray pixels = streetBanknotePixels();
    auto texture = scene3d::Texture::fromRgba(
        128, 64, std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
    // One note material serves the bricks, the loose bills and the drifting notes, so a change to
    // its map or side shows on all of them.
    StreetMaterials m{shiny(0xFFFFFFu, 6), shiny(0xB9C6A8u, 2), shiny(0xE3D7A8u, 10)};
    m.note->map = texture;
    m.note->side = scene3d::Side::Double;
    addBrick(*group, m, -13.5f, 0, -18.5f, 0.22f);
    addBrick(*group, m, -13.2f, 1.15f, -18.3f, -0.16f);
    addBrick(*group, m, -8.2f, 0, -19.4f, -0.42f);
    addBrick(*group, m, -13.4f, 2.3f, -18.5f, 0.5f);
    // Bottle.
    addLathe(*group,
             {{0.01f, 0}, {1.45f, 0}, {1.55f, 0.25f}, {1.55f, 5.2f}, {1.35f, 6.2f}, {0.72f, 7.2f},
              {0.58f, 8.0f}, {0.58f, 10.2f}, {0.72f, 10.3f}, {0.72f, 10.75f}, {0.01f, 10.75f}},
             shiny(0x1F4A33u, 90, 0xCFE8D8u), {-18.6f, 0, -19.8f});
    addSleeve(*group, 1.58f, 2.6f, 2.9f, shiny(0xE5D9B4u, 8), -18.6f, -19.8f);
    addSleeve(*group, 0.74f, 1.1f, 10.25f, shiny(0xB8933Fu, 70, 0xFFF0C0u), -18.6f, -19.8f, false);
    addLooseBill(*group, m, -5.0f, -17.3f, 0.5f);
    addLooseBill(*group, m, -10.4f, -16.9f, -0.3f);
    addLooseBill(*group, m, -16.8f, -17.0f, 1.1f);
    addBrick(*group, m, 12.2f, 0, -18.4f, -0.2f);
    addBrick(*group, m, 12.0f, 1.15f, -18.6f, 0.24f);
    addBrick(*group, m, 17.4f, 0, -19.6f, 0.5f);
    // Soda can.
    addLathe(*group,
             {{0.01f, 0}, {1.05f, 0}, {1.3f, 0.3f}, {1.3f, 4.5f}, {1.05f, 4.95f}, {1.1f, 5.05f},
              {0.92f, 5.05f}, {0.92f, 4.9f}, {0.01f, 4.9f}},
             shiny(0xB9BFC2u, 90, 0xFFFFFFu), {7.2f, 0, -19.2f});
    addSleeve(*group, 1.33f, 3.0f, 2.4f, shiny(0xA8452Au, 50, 0xFFE0C8u), 7.2f, -19.2f);
    addSleeve(*group, 1.35f, 0.55f, 2.5f, shiny(0xF0D9A0u, 20), 7.2f, -19.2f);
    addLooseBill(*group, m, 4.2f, -17.0f, -0.6f);
    addLooseBill(*group, m, 9.3f, -16.9f, 0.25f);
    addLooseBill(*group, m, 16.0f, -17.1f, -1.0f);
    // The notes are created at the origin and get their real poses from the animate call that ends
    // the build. Their index selects the drift path, so the order must stay fixed.
    std::vector<scene3d::Object3D*> notes;
    for (int i = 0; i < 8; ++i) {
        notes.push_back(
            add(*group, std::make_shared<scene3d::PlaneGeometry>(3.4f, 1.6f), m.note, {0, 0, 0}));
    }
    return notes;
}

} // namespace

Dice3dRoom Dice3dRoom::build(scene3d::Object3D& parent, const Dice3dLook& look) {
    const std::uint32_t A = rgb(look.lightColorA), B = rgb(look.lightColorB),
                        T = rgb(look.tableColor), S = rgb(look.skyFogColor);
    const Dice3dRoomStyle style = diceRoomStyle(look.styleKey);
    Dice3dRoom room;
    room.neonGrid = style.neonGrid;
    room.group = parent.add(std::make_unique<scene3d::Group>());
    room.group->name = "dice_room";
    scene3d::Group& g = *room.group;
    // The heights are stacked to avoid flicker between near surfaces: the table top ends at -0.48
    // + 0.45 = -0.03, the felt at -0.04 + 0.08 = 0.04, and the ring and grid lie at 0.055.
    add(g, std::make_shared<scene3d::BoxGeometry>(31.8f, 0.9f, 31.8f), shiny(B, 52, A, S),
        {0, -0.48f, 0});
    add(g, std::make_shared<scene3d::BoxGeometry>(28.6f, 0.16f, 28.6f),
        shiny(T, style.feltShininess, B, S), {0, -0.04f, 0});
    // The rails share one material. They reach inwards to 14.45 - 0.525 = 13.925 and so cover the
    // felt's edge at 14.3.
    const auto rail = shiny(A, 72, 0xFFFFFFu, S);
    const auto railX = std::make_shared<scene3d::BoxGeometry>(31.0f, 1.15f, 1.05f);
    const auto railZ = std::make_shared<scene3d::BoxGeometry>(1.05f, 1.15f, 31.0f);
    add(g, railX, rail, {0, 0.48f, -14.45f});
    add(g, railX, rail, {0, 0.48f, 14.45f});
    add(g, railZ, rail, {-14.45f, 0.48f, 0});
    add(g, railZ, rail, {14.45f, 0.48f, 0});
    // The posts stand where two rails cross and rise to 1.505, above the rail tops at 1.055, which
    // hides the overlap of the rails.
    const auto post = std::make_shared<scene3d::CylinderGeometry>(0.9f, 1.05f, 1.65f, 12);
    for (const float x : {-14.45f, 14.45f}) {
        for (const float z : {-14.45f, 14.45f}) {
            add(g, post, shiny(B, 80, 0xFFFFFFu), {x, 0.68f, z});
        }
    }
    // Kept in the room so that the scene can set a new opacity per frame; 0.26 is just the
    // starting value.
    room.glowRing = unlit(A, 0.26f);
    room.glowRing->side = scene3d::Side::Double;
    add(g, std::make_shared<scene3d::RingGeometry>(5.6f, 5.72f, 72), room.glowRing,
        {0, 0.055f, 0})
        ->setRotationX(-kHalfPi);
    auto backdrop = unlit(B, 0.1f);
    // The camera looks at this wall from inside, so the back faces are the ones to draw. The
    // horizon rings below have radius 45.6 and stay just within its 46.
    backdrop->side = scene3d::Side::Back;
    backdrop->toneMapped = true;
    add(g, std::make_shared<scene3d::CylinderGeometry>(46.0f, 46.0f, 18.0f, 64, 1, true), backdrop,
        {0, 8.5f, 0})
        ->name = "dice_backdrop";
    for (const auto& [y, colour, tube, opacity] :
         std::array<std::tuple<float, std::uint32_t, float, float>, 3>{
             {{0.35f, A, 0.16f, 0.4f}, {7.5f, B, 0.08f, 0.22f}, {15.0f, A, 0.08f, 0.22f}}}) {
        add(g, std::make_shared<scene3d::TorusGeometry>(45.6f, tube, 6, 96), unlit(colour, opacity),
            {0, y, 0})
            ->setRotationX(-kHalfPi);
    }
    // The clouds get a group of their own so that they can turn while the table and the grid stand
    // still.
    room.atmosphere = g.add(std::make_unique<scene3d::Group>());
    room.atmosphere->name = "dice_room_atmosphere";
    if (style.neonGrid) {
        auto* grid = g.add(std::make_unique<scene3d::GridHelper>(76.0f, 30, Color(A), Color(B)));
        grid->position.y = 0.055f;
        for (auto& material : grid->materials) {
            material->transparent = true;
            material->opacity = 0.22f;
        }
        addCloud(*room.atmosphere, A, style.rainPoints, style.rainSeed, true, false);
    } else {
        addCloud(*room.atmosphere, A, style.innerPoints, style.pointSeed, false, false);
        // The xor gives the outer cloud a seed that differs from the inner one, so the two do not
        // repeat the same random sequence.
        addCloud(*room.atmosphere, B, style.outerPoints, 23063 ^ style.pointSeed, false, true);
    }
    if (style.streetProps) {
        room.driftingNotes = buildStreetProps(g);
    }
    // Reduced motion skips the later animate calls, so the pose at clock 0 has to be set here;
    // otherwise the drifting notes would stay piled up at the origin.
    room.animate(0.0);
    return room;
}

// Poses come from the absolute clock, not from a step, so uneven frames cause no drift and a
// repeated call changes nothing. At 0.018 radians per clock unit a full turn takes about 349
// units; the rain also rises and sinks by 0.35.
void Dice3dRoom::animate(double clock) {
    if (atmosphere) {
        atmosphere->setRotationY(float(0.018 * clock));
        if (neonGrid) {
            atmosphere->position.y = float(0.35 * std::sin(0.7 * clock));
        }
    }
    for (std::size_t i = 0; i < driftingNotes.size(); ++i) {
        const DiceDriftPose pose = streetDriftPose(int(i), clock);
        driftingNotes[i]->position = pose.position;
        driftingNotes[i]->setRotation(pose.tilt, pose.yaw, 0);
    }
}

} // namespace velmora
