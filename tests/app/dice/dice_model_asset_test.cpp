// The generated die models are the physics' solids: each body's corners are
// the collision hull's (the d6's cube corners), every triangle lies on a face
// whose normal is a face-table row, and every face carries raised numerals.
#include "app/dice/dice_environment.h"
#include "app/dice/dice_hull.h"
#include "app/dice/die_kind.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/objects/mesh.h"

#include <QFile>
#include <QImage>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace velmora;

std::vector<std::uint8_t> readAsset(const QString& path) {
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

struct Triangles {
    std::vector<std::array<glm::vec3, 3>> list;
};

Triangles trianglesOf(const scene3d::Object3D& node) {
    Triangles out;
    node.traverse([&](const scene3d::Object3D& object) {
        const auto* mesh = dynamic_cast<const scene3d::Mesh*>(&object);
        if (!mesh || !mesh->geometry) {
            return;
        }
        const auto* position = mesh->geometry->attribute("position");
        const auto& index = mesh->geometry->index();
        ASSERT_TRUE(position);
        ASSERT_TRUE(index.has_value());
        for (std::size_t i = 0; i + 2 < index->size(); i += 3) {
            out.list.push_back({position->xyz(int((*index)[i])), position->xyz(int((*index)[i + 1])),
                                position->xyz(int((*index)[i + 2]))});
        }
    });
    return out;
}

std::vector<glm::vec3> hullCorners(DieKind kind) {
    if (kind == DieKind::d6) {
        std::vector<glm::vec3> corners;
        const float h = float(diceD6HalfExtent);
        for (int i = 0; i < 8; ++i) {
            corners.emplace_back(i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h);
        }
        return corners;
    }
    const DiceHull hull = diceHull(kind);
    return {hull.vertices.begin(), hull.vertices.end()};
}

// The face-table row whose normal the triangle's normal matches; -1 if none.
int rowFor(DieKind kind, const std::array<glm::vec3, 3>& t) {
    const glm::vec3 n = glm::normalize(glm::cross(t[1] - t[0], t[2] - t[0]));
    const auto& table = topology(kind);
    for (int row = 0; row < table.size(); ++row) {
        if (glm::dot(n, table[row].normal()) > 0.99995f) {
            return row;
        }
    }
    return -1;
}

class DieModelAssetTest : public ::testing::TestWithParam<DieKind> {};

TEST_P(DieModelAssetTest, BodyIsTheHullWithTheFaceTableNormalsAndNumeralsOnEveryFace) {
    const DieKind kind = GetParam();
    const std::vector<std::uint8_t> bytes = readAsset(modelAsset(kind));
    ASSERT_FALSE(bytes.empty()) << modelAsset(kind).toStdString();
    std::string error;
    const auto scene = scene3d::GLTFLoader().parse(bytes, &error);
    ASSERT_TRUE(scene) << error;
    const std::string name = kindName(kind).toStdString();
    const scene3d::Object3D* body = scene->getObjectByName(name);
    const scene3d::Object3D* numbers = scene->getObjectByName(name + "_numbers");
    ASSERT_TRUE(body);
    ASSERT_TRUE(numbers);

    // Every body corner is a hull corner and every hull corner is used.
    const std::vector<glm::vec3> corners = hullCorners(kind);
    std::set<int> used;
    const Triangles bodyTriangles = trianglesOf(*body);
    std::vector<int> facesSeen(std::size_t(sides(kind)), 0);
    for (const auto& triangle : bodyTriangles.list) {
        for (const glm::vec3& p : triangle) {
            int match = -1;
            for (int c = 0; c < int(corners.size()); ++c) {
                if (glm::length(p - corners[std::size_t(c)]) < 1e-5f) {
                    match = c;
                }
            }
            ASSERT_GE(match, 0) << "a body vertex off the hull";
            used.insert(match);
        }
        const int row = rowFor(kind, triangle);
        ASSERT_GE(row, 0) << "a body triangle whose normal is no face-table row";
        ++facesSeen[std::size_t(row)];
    }
    EXPECT_EQ(used.size(), corners.size());
    // Each face of the table is covered, and the body is closed: faces with
    // n corners are n - 2 triangles.
    const int perFace = kind == DieKind::d6 ? 2 : (kind == DieKind::d12 ? 3 : 1);
    for (int row = 0; row < sides(kind); ++row) {
        EXPECT_EQ(facesSeen[std::size_t(row)], perFace) << "row " << row + 1;
    }

    // Numerals: geometry on every face, lifted just off its plane, facing out.
    std::vector<int> numeralsSeen(std::size_t(sides(kind)), 0);
    for (const auto& triangle : trianglesOf(*numbers).list) {
        const int row = rowFor(kind, triangle);
        ASSERT_GE(row, 0) << "a numeral triangle facing no face";
        const glm::vec3 n = topology(kind)[row].normal();
        // The face plane's distance from the centre: any hull corner of that face.
        float plane = -1e9f;
        for (const glm::vec3& c : corners) {
            plane = std::max(plane, glm::dot(c, n));
        }
        for (const glm::vec3& p : triangle) {
            const float lift = glm::dot(p, n) - plane;
            EXPECT_GT(lift, 0.0f);
            EXPECT_LT(lift, 0.01f);
        }
        ++numeralsSeen[std::size_t(row)];
    }
    for (int row = 0; row < sides(kind); ++row) {
        EXPECT_GE(numeralsSeen[std::size_t(row)], 4) << "row " << row + 1;
    }
}

// Every room's backdrop is embedded and decodes as a picture.
TEST(DiceRoomBackdrops, EveryRoomHasItsPicture) {
    for (const DiceEnvironment& room : diceRooms()) {
        const QImage image(QStringLiteral(":/") + room.backdropAsset);
        ASSERT_FALSE(image.isNull()) << room.backdropAsset.toStdString();
        EXPECT_EQ(image.size(), QSize(768, 512));
        // Painted from the room's own colours: the felt at the bottom centre is
        // closer to the base colour than to the deep one.
        const QColor felt = image.pixelColor(384, 500);
        const QColor base = QColor::fromRgba(room.baseColor);
        const QColor deep = QColor::fromRgba(room.deepColor);
        auto distance = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue());
        };
        EXPECT_LT(distance(felt, base), distance(felt, deep) + 60) << room.id.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, DieModelAssetTest,
                         ::testing::Values(DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20),
                         [](const auto& info) { return kindName(info.param).toStdString(); });

} // namespace
