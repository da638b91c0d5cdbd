#pragma once

#include <QSGGeometry>
#include <QSGMaterial>

class QSGTexture;

namespace velmora::effects {

// Atlas sprites tinted by a premultiplied vertex colour and added onto what
// lies below (one, one blending), so overlapping glyphs brighten each other
// and the picture under them. Vertices are VortexVertex.
class VortexSpriteMaterial : public QSGMaterial {
public:
    VortexSpriteMaterial();

    static const QSGGeometry::AttributeSet& attributes();

    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial* other) const override;

    // Not owned: the node that holds the material owns the texture.
    void setTexture(QSGTexture* texture) { _texture = texture; }
    QSGTexture* texture() const { return _texture; }

private:
    QSGTexture* _texture = nullptr;
};

} // namespace velmora::effects
