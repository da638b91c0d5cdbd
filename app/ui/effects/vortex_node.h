#pragma once

#include "app/ui/effects/vortex_geometry.h"
#include "app/ui/effects/vortex_mesh.h"

#include <QColor>
#include <QSGClipNode>

#include <memory>

class QQuickWindow;
class QSGGeometryNode;
class QSGTexture;

namespace velmora::effects {

class VortexGlyphAtlas;
class VortexSpriteMaterial;

// The vortex as scene-graph nodes, clipped to its area: the vignette as a
// vertex-coloured strip drawn over what lies below, then glyphs, halos and
// ring as one batch of atlas quads added onto it. The renderer does the fill;
// a frame costs only the mesh build and one vertex upload.
class VortexNode : public QSGClipNode {
public:
    VortexNode();
    ~VortexNode() override;

    // Rebuilds the node for `frame`; the atlas follows the window's pixel ratio.
    void sync(QQuickWindow& window, const VortexFrame& frame, const QColor& color);

    const VortexMesh& mesh() const { return _mesh; }

private:
    QSGGeometryNode* _shade = nullptr;
    QSGGeometryNode* _sprites = nullptr;
    VortexSpriteMaterial* _spriteMaterial = nullptr;
    std::shared_ptr<const VortexGlyphAtlas> _atlas;
    std::unique_ptr<QSGTexture> _texture;
    VortexMesh _mesh;
};

} // namespace velmora::effects
