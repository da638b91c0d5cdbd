/*
 * Builds one GLB model per die kind, with the body and its numerals as two separate meshes.
 * buildModel asks facesOf for the outlines and values, fans each outline into flat triangles and
 * lets addNumeral lay seven-segment digits just above it. The corner order of a face matters
 * throughout: it sets the normal, the winding of the triangles and the direction in which the
 * numeral stands. GlbWriter then packs both meshes with their materials.
 */
#include "dice_models.h"

#include "glb_writer.h"

#include "app/dice/dice_hull.h"
#include "app/dice/die_kind.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace assetgen {

namespace {

using velmora::DieKind;

struct Face {
    std::vector<glm::vec3> corners; // counter-clockwise seen from outside
    int value = 0;
};

// Sums a term for every edge, so all corners count and not just the first three. The unit square
// (0,0,0), (1,0,0), (1,1,0), (0,1,0) sums to (0,0,2) and gives +z; the reverse order gives -z. The
// face needs an area, since a zero sum cannot be normalised.
glm::vec3 newellNormal(const std::vector<glm::vec3>& corners) {
    glm::vec3 n(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3& a = corners[i];
        const glm::vec3& b = corners[(i + 1) % corners.size()];
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                       (a.x - b.x) * (a.y + b.y));
    }
    return glm::normalize(n);
}

glm::vec3 centroid(const std::vector<glm::vec3>& corners) {
    glm::vec3 c(0.0f);
    for (const auto& p : corners) {
        c += p;
    }
    return c / float(corners.size());
}

// The largest circle about the centroid that stays inside the face.
float inradius(const std::vector<glm::vec3>& corners, glm::vec3 c) {
    float best = 1e9f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i];
        const glm::vec3 edge = glm::normalize(corners[(i + 1) % corners.size()] - a);
        const glm::vec3 offset = c - a;
        // Taking away the part of the offset that runs along the edge leaves the distance to the
        // edge's line.
        best = std::min(best, glm::length(offset - edge * glm::dot(offset, edge)));
    }
    return best;
}

// The faces of a kind, one per face-table row, in row order.
std::vector<Face> facesOf(DieKind kind) {
    const auto& table = velmora::topology(kind);
    std::vector<Face> faces;
    if (kind == DieKind::d6) {
        const float h = float(velmora::diceD6HalfExtent);
        for (const auto& row : table) {
            const glm::vec3 n(row.normal());
            // Top and bottom faces take their up from z, because the y axis would be parallel to
            // the normal and the cross product zero.
            const glm::vec3 up = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, -n.y) : glm::vec3(0, 1, 0);
            const glm::vec3 right = glm::cross(up, n);
            Face face;
            face.value = row.value();
            // Bottom left, bottom right, top right, top left; addNumeral reads corners 0 and 3 to
            // find the up direction of a d6.
            for (const auto& [x, y] : std::array<std::pair<float, float>, 4>{
                     {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}}) {
                face.corners.push_back(h * (n + x * right + y * up));
            }
            faces.push_back(std::move(face));
        }
        return faces;
    }
    const velmora::DiceHull hull = velmora::diceHull(kind);
    for (std::size_t k = 0; k < hull.faces.size(); ++k) {
        Face face;
        // Hull face k takes the value of table row k, so both lists must keep the same order or
        // the die shows wrong numbers.
        face.value = table[qsizetype(k)].value();
        for (const int index : hull.faces[k]) {
            face.corners.push_back(hull.vertices[std::size_t(index)]);
        }
        faces.push_back(std::move(face));
    }
    return faces;
}

void addQuad(MeshData& mesh, glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec3 n,
             float width, float height) {
    // Read before the vertices go in, so the triangles point at this quad's own four. They wind
    // counter-clockwise about n as long as right, up and n form a right-handed frame.
    const int base = mesh.vertexCount();
    for (const auto& [x, y] : std::array<std::pair<float, float>, 4>{
             {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}}) {
        const glm::vec3 p = centre + right * (x * width) + up * (y * height);
        mesh.vertex(p.x, p.y, p.z, n.x, n.y, n.z, x + 0.5f, y + 0.5f);
    }
    mesh.triangle(base, base + 1, base + 2);
    mesh.triangle(base, base + 2, base + 3);
}

// Seven-segment masks, bits a (top) to g (middle): a b c d e f g.
constexpr std::array<int, 10> segmentMasks{0b1111110, 0b0110000, 0b1101101, 0b1111001,
                                           0b0110011, 0b1011011, 0b1011111, 0b1110000,
                                           0b1111111, 0b1111011};

// One digit of height h, centred at (x, y) in the face's right/up frame.
void addDigit(MeshData& mesh, int digit, glm::vec3 origin, glm::vec3 right, glm::vec3 up,
              glm::vec3 n, float x, float h) {
    const float w = 0.56f * h;
    const float t = 0.15f * h;
    const int mask = segmentMasks[std::size_t(digit)];
    auto at = [&](float sx, float sy) { return origin + right * (x + sx) + up * sy; };
    // With h = 1 the outer edge of an upright lands at 0.205 + 0.075 = 0.28, which is w / 2. Its
    // length of 0.5 makes it overlap the bars, so the joints show no gaps.
    const float vx = (w - t) / 2;
    const float vy = (h - t) / 4;
    const float vlen = h / 2;
    struct Segment {
        int bit;
        float sx, sy;
        bool horizontal;
    };
    const std::array<Segment, 7> segments{{{6, 0, (h - t) / 2, true},
                                           {5, vx, vy, false},
                                           {4, vx, -vy, false},
                                           {3, 0, -(h - t) / 2, true},
                                           {2, -vx, -vy, false},
                                           {1, -vx, vy, false},
                                           {0, 0, 0, true}}};
    for (const Segment& s : segments) {
        if ((mask >> s.bit) & 1) {
            addQuad(mesh, at(s.sx, s.sy), right, up, n, s.horizontal ? w : t,
                    s.horizontal ? t : vlen);
        }
    }
}

// The face's value as raised segments; 6 and 9 carry a bar underneath so they
// read the right way up.
void addNumeral(MeshData& mesh, const Face& face, DieKind kind) {
    const glm::vec3 n = newellNormal(face.corners);
    const glm::vec3 c = centroid(face.corners);
    const float rho = inradius(face.corners, c);
    // Triangles point their numeral at a corner; squares and pentagons too.
    const glm::vec3 toCorner = face.corners.front() - c;
    glm::vec3 up = glm::normalize(toCorner - n * glm::dot(toCorner, n));
    if (kind == DieKind::d6) {
        // Runs along the left side, since pointing at a corner would turn the numeral 45 degrees
        // on a square.
        up = glm::normalize(face.corners[3] - face.corners[0]);
    }
    const glm::vec3 right = glm::cross(up, n);
    const bool twoDigits = face.value >= 10;
    // Sized from the inscribed circle so the digits stay inside the face: one digit reaches about
    // 0.72 rho from the centre, a pair about 0.75 rho.
    const float h = rho * (twoDigits ? 0.92f : 1.25f);
    // Raised just enough to win the depth test against the face.
    const glm::vec3 origin = c + n * 0.003f;
    if (twoDigits) {
        // The digit width from addDigit plus a gap. A 12 puts its 1 at -0.36h and its 2 at +0.36h.
        // Values must stay below 100, as the tens digit indexes the ten masks.
        const float pitch = 0.56f * h + 0.16f * h;
        addDigit(mesh, face.value / 10, origin, right, up, n, -pitch / 2, h);
        addDigit(mesh, face.value % 10, origin, right, up, n, pitch / 2, h);
    } else {
        addDigit(mesh, face.value, origin, right, up, n, 0, h);
    }
    if (face.value == 6 || face.value == 9) {
        addQuad(mesh, origin - up * (0.5f * h + 0.16f * h), right, up, n, 0.56f * h, 0.12f * h);
    }
}

QByteArray buildModel(DieKind kind) {
    MeshData body;
    MeshData numbers;
    for (const Face& face : facesOf(kind)) {
        const glm::vec3 n = newellNormal(face.corners);
        const int base = body.vertexCount();
        // Faces do not share vertices: each stores its own copies with its own normal, which keeps
        // the edges sharp. The zero texture coordinates are not written out, as neither material
        // has an image.
        for (const glm::vec3& p : face.corners) {
            body.vertex(p.x, p.y, p.z, n.x, n.y, n.z, 0, 0);
        }
        // A fan from corner 0 needs a convex face; five corners give the triangles 0-1-2, 0-2-3
        // and 0-3-4.
        for (int i = 1; i + 1 < int(face.corners.size()); ++i) {
            body.triangle(base, base + i, base + i + 1);
        }
        addNumeral(numbers, face, kind);
    }
    const std::string name = velmora::kindName(kind).toStdString();
    GlbWriter writer;
    GlbMaterial ivory;
    ivory.name = name + "_body";
    ivory.baseColor = {0.9f, 0.87f, 0.8f, 1};
    ivory.roughness = 0.45f;
    GlbMaterial ink;
    ink.name = name + "_ink";
    ink.baseColor = {0.02f, 0.02f, 0.025f, 1};
    ink.roughness = 0.6f;
    const int ivoryIndex = writer.addMaterial(ivory);
    const int inkIndex = writer.addMaterial(ink);
    const int bodyNode = writer.addNode(GlbNode{name, {0, 0, 0}, {0, 0, 0, 1}, {{body, ivoryIndex}}, {}});
    const int numbersNode =
        writer.addNode(GlbNode{name + "_numbers", {0, 0, 0}, {0, 0, 0, 1}, {{numbers, inkIndex}}, {}});
    // Both nodes are roots without a transform, so the numerals fit the body only while the two
    // are moved together.
    writer.setRootNodes({bodyNode, numbersNode});
    writer.setSceneName(name + "_model");
    return writer.write();
}

} // namespace

std::vector<DieModelFile> dieModels() {
    std::vector<DieModelFile> files;
    for (const DieKind kind : velmora::allDieKinds) {
        // "assets/dice3d/d6.glb" is the asset path; files live below assets/.
        files.push_back({velmora::modelAsset(kind).mid(7).toStdString(), buildModel(kind)});
    }
    return files;
}

} // namespace assetgen
