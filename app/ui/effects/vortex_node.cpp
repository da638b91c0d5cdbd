/*
 * Holds the vortex in the scene graph as a clip node with two geometry children, the shade strip
 * and the textured sprites. The constructor builds the nodes with empty child geometry; sync then
 * sets the clip, picks the atlas and its texture, rebuilds the mesh and copies it into both
 * geometries. The texture must be in place before the sprites are drawn, and the mesh must come
 * from the same atlas, since its coordinates are valid for that image alone.
 */
#include "app/ui/effects/vortex_node.h"

#include "app/ui/effects/vortex_glyph_atlas.h"
#include "app/ui/effects/vortex_sprite_material.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGVertexColorMaterial>

#include <cstring>

namespace velmora::effects {

// sync copies the shade vertices as raw bytes, so both structs need the same size.
static_assert(sizeof(VortexShadeVertex) == sizeof(QSGGeometry::ColoredPoint2D));

VortexNode::VortexNode() {
    auto* clip = new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4);
    clip->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    setGeometry(clip);
    setFlag(OwnsGeometry);
    // Declares the clip an axis-aligned rectangle, which lets the renderer scissor instead of
    // using the stencil buffer.
    setIsRectangular(true);

    _shade = new QSGGeometryNode;
    auto* shade = new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0);
    shade->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    shade->setVertexDataPattern(QSGGeometry::StreamPattern);
    _shade->setGeometry(shade);
    _shade->setMaterial(new QSGVertexColorMaterial);
    _shade->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    // Child order is paint order: the shade goes in first so that it darkens what lies below and
    // not the glyphs.
    appendChildNode(_shade);

    _sprites = new QSGGeometryNode;
    auto* sprites =
        new QSGGeometry(VortexSpriteMaterial::attributes(), 0, 0, QSGGeometry::UnsignedShortType);
    sprites->setDrawingMode(QSGGeometry::DrawTriangles);
    sprites->setVertexDataPattern(QSGGeometry::StreamPattern);
    sprites->setIndexDataPattern(QSGGeometry::StreamPattern);
    _sprites->setGeometry(sprites);
    _spriteMaterial = new VortexSpriteMaterial;
    _sprites->setMaterial(_spriteMaterial);
    _sprites->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    appendChildNode(_sprites);
}

// Defined where the atlas and texture types are complete, as the header only declares them.
VortexNode::~VortexNode() = default;

void VortexNode::sync(QQuickWindow& window, const VortexFrame& frame, const QColor& color) {
    const QRectF area(QPointF(0.0, 0.0), frame.size);
    // The clip changes with the size alone, so ordinary frames leave it untouched.
    if (clipRect() != area) {
        setClipRect(area);
        QSGGeometry::updateRectGeometry(geometry(), area);
        markDirty(DirtyGeometry);
    }

    auto atlas = VortexGlyphAtlas::forPixelRatio(window.effectiveDevicePixelRatio());
    // True on the first sync and when the pixel ratio maps to another atlas. Holding the shared
    // pointer keeps the atlas alive for the mesh build.
    if (atlas != _atlas || !_texture) {
        _atlas = std::move(atlas);
        _texture.reset(
            window.createTextureFromImage(_atlas->image(), QQuickWindow::TextureHasAlphaChannel));
        _texture->setFiltering(QSGTexture::Linear);
        _spriteMaterial->setTexture(_texture.get());
        _sprites->markDirty(DirtyMaterial);
    }

    buildVortexMesh(frame, color, *_atlas, _mesh);

    QSGGeometry* shade = _shade->geometry();
    // allocate discards the old contents, so the data pointer is fetched afterwards. A count of
    // zero leaves nothing to draw, and the guard avoids passing memcpy a null pointer from an
    // empty vector.
    shade->allocate(static_cast<int>(_mesh.shade.size()));
    if (!_mesh.shade.empty()) {
        std::memcpy(shade->vertexData(), _mesh.shade.data(),
                    _mesh.shade.size() * sizeof(VortexShadeVertex));
    }
    _shade->markDirty(DirtyGeometry);

    QSGGeometry* sprites = _sprites->geometry();
    sprites->allocate(static_cast<int>(_mesh.vertices.size()),
                      static_cast<int>(_mesh.indices.size()));
    if (!_mesh.vertices.empty()) {
        std::memcpy(sprites->vertexData(), _mesh.vertices.data(),
                    _mesh.vertices.size() * sizeof(VortexVertex));
        std::memcpy(sprites->indexDataAsUShort(), _mesh.indices.data(),
                    _mesh.indices.size() * sizeof(std::uint16_t));
    }
    _sprites->markDirty(DirtyGeometry);
}

} // namespace velmora::effects
