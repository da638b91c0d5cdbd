/*
 * Builds a skinned bar and its bones so that tests can turn a joint and work out by hand where the
 * vertices go. The group ends up owning bones and mesh, and the returned base, tip and bar are
 * plain pointers that last only as long as it does.
 */
#include "skinned_fixture.h"

#include "scene3d/geometries/box_geometry.h"

#include <string>

namespace scene3d::testing {

TwoBoneFigure makeTwoBoneFigure(std::shared_ptr<Material> material, int fillerBones) {
    TwoBoneFigure figure;
    figure.root = std::make_unique<Group>();
    figure.root->name = "Figure";
    auto geometry = std::make_shared<BoxGeometry>(0.2f, 2.0f, 0.2f, 1, 2, 1);
    geometry->translate(0.0f, 1.0f, 0.0f);
    const BufferAttribute& positions = *geometry->attribute("position");
    std::vector<float> indices, weights;
    const float tipIndex = static_cast<float>(fillerBones + 1);
    for (int i = 0; i < positions.count(); ++i) {
        // Vertex rows stand at y = 0, 1 and 2, so the row at the joint itself stays with the base.
        const bool top = positions.get(i, 1) > 1.5f;
        indices.insert(indices.end(), {top ? tipIndex : 0.0f, 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
    }
    geometry->setAttribute("skinIndex", BufferAttribute(std::move(indices), 4));
    geometry->setAttribute("skinWeight", BufferAttribute(std::move(weights), 4));

    auto base = std::make_unique<Bone>();
    base->name = "Base";
    auto tip = std::make_unique<Bone>();
    tip->name = "Tip";
    tip->position = {0.0f, 1.0f, 0.0f};
    figure.tip = base->add(std::move(tip));
    figure.base = figure.root->add(std::move(base));
    auto bar = std::make_unique<SkinnedMesh>(geometry, std::move(material));
    bar->name = "Bar";
    figure.bar = figure.root->add(std::move(bar));
    figure.root->updateMatrixWorld();
    std::vector<Bone*> bones{figure.base};
    for (int i = 0; i < fillerBones; ++i) {
        auto filler = std::make_unique<Bone>();
        filler->name = "Filler" + std::to_string(i);
        bones.push_back(figure.base->add(std::move(filler)));
    }
    // The skeleton is given nothing but the bones, so their world matrices must be current before
    // it is made.
    figure.root->updateMatrixWorld();
    // Goes in last to land on the index written into the vertices: with 68 fillers that is 69.
    bones.push_back(figure.tip);
    figure.bar->bind(std::make_shared<Skeleton>(bones));
    return figure;
}

} // namespace scene3d::testing
