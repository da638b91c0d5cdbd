/*
 * Builds a die template on the first request for its kind and answers later requests from a map.
 * The model is read from the Qt resources and parsed, its body and numeral nodes are found by
 * name, and both are moved into a new group. Without a body the group gets a plain solid instead.
 */
#include "app/dice/dice3d_die_templates.h"

#include "scene3d/geometries/box_geometry.h"
#include "scene3d/geometries/dodecahedron_geometry.h"
#include "scene3d/geometries/icosahedron_geometry.h"
#include "scene3d/geometries/octahedron_geometry.h"
#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/objects/group.h"
#include "scene3d/objects/mesh.h"

#include <QFile>

#include <cstdio>

namespace velmora {

namespace {

std::shared_ptr<scene3d::BufferGeometry> fallbackGeometry(DieKind kind) {
    switch (kind) {
    case DieKind::d8:
        return std::make_shared<scene3d::OctahedronGeometry>(1.0f);
    case DieKind::d12:
        return std::make_shared<scene3d::DodecahedronGeometry>(1.0f);
    case DieKind::d20:
        return std::make_shared<scene3d::IcosahedronGeometry>(3.0f);
    case DieKind::d6:
        // The box below serves d6 and also gives the function a result for a value outside the
        // enum.
        break;
    }
    return std::make_shared<scene3d::BoxGeometry>(4.0f, 4.0f, 4.0f);
}

// Recoloured per die when it is copied onto the table.
std::shared_ptr<scene3d::MeshPhongMaterial> fallbackMaterial() {
    auto m = std::make_shared<scene3d::MeshPhongMaterial>();
    m->color = scene3d::Color(0xF3F0E6u);
    m->shininess = 10;
    return m;
}

} // namespace

const scene3d::Group& Dice3dDieTemplates::get(DieKind kind) {
    if (const auto found = _templates.find(kind); found != _templates.end()) {
        return **found;
    }
    auto group = std::make_shared<scene3d::Group>();
    const std::string name = kindName(kind).toStdString();
    group->name = name + "_template";
    const QString asset = modelAsset(kind);
    QFile file(QStringLiteral(":/") + asset);
    std::unique_ptr<scene3d::Group> loaded;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        std::string error;
        loaded = scene3d::GLTFLoader().parse(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             std::size_t(bytes.size()), &error);
        if (!loaded) {
            std::fprintf(stderr, "Failed to load %s: %s\n", qPrintable(asset), error.c_str());
        }
    }
    scene3d::Object3D* body = nullptr;
    scene3d::Object3D* numbers = nullptr;
    if (loaded) {
        // The walk only remembers the nodes. They are detached after it, because removing a child
        // would change the tree being walked.
        loaded->traverse([&](scene3d::Object3D& node) {
            if (node.name == name) {
                body = &node;
            } else if (node.name == name + "_numbers") {
                numbers = &node;
            }
        });
    }
    if (body) {
        std::unique_ptr<scene3d::Object3D> detached = body->removeFromParent();
        // Clearing the body's own transform leaves the group's scale as the only sizing, wherever
        // the model's scene had placed the node.
        detached->position = glm::vec3(0.0f);
        detached->setQuaternion(glm::quat(1, 0, 0, 0));
        detached->scale = glm::vec3(1.0f);
        group->add(std::move(detached));
        if (numbers) {
            group->add(numbers->removeFromParent());
        }
        group->scale = glm::vec3(float(scale(kind)));
    } else {
        // The group keeps its default scale here, since the fallback solids carry their size in
        // their geometry.
        group->add(std::make_unique<scene3d::Mesh>(fallbackGeometry(kind),
                                                   fallbackMaterial()));
    }
    ++_loads;
    _templates.insert(kind, group);
    // The map shares ownership of the group and drops no entry, so the reference stays valid as
    // long as this object lives.
    return *group;
}

} // namespace velmora
