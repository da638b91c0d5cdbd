/*
 * Gives the scene graph what it needs to draw textured sprites additively: a shader with its
 * uniforms and blend state, a vertex layout, and an ordering of materials. The renderer uses
 * type() and compare() to decide which nodes can share state, gets the shader from createShader(),
 * and has that shader read the borrowed texture back from the material when binding images.
 */
#include "app/ui/effects/vortex_sprite_material.h"

#include "app/ui/effects/vortex_mesh.h"

#include <QSGMaterialShader>
#include <QSGTexture>

#include <cstring>

namespace velmora::effects {
namespace {

class VortexSpriteShader : public QSGMaterialShader {
public:
    VortexSpriteShader() {
        // Qt calls updateGraphicsPipelineState() only when this flag is set; without it the
        // additive blend factors below would not be applied.
        setFlag(UpdatesGraphicsPipelineState);
        setShaderFileName(
            VertexStage,
            QStringLiteral(":/qt/qml/Velmora/App/ui/effects/shaders/vortex_sprite.vert.qsb"));
        setShaderFileName(
            FragmentStage,
            QStringLiteral(":/qt/qml/Velmora/App/ui/effects/shaders/vortex_sprite.frag.qsb"));
    }

    // The uniform block holds the matrix in bytes 0 to 63 and the opacity in bytes 64 to 67, an
    // order the shaders' block has to match. Only dirty values are rewritten, and the result tells
    // Qt whether the buffer changed.
    bool updateUniformData(RenderState& state, QSGMaterial*, QSGMaterial*) override {
        QByteArray* buffer = state.uniformData();
        bool changed = false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 matrix = state.combinedMatrix();
            std::memcpy(buffer->data(), matrix.constData(), 64);
            changed = true;
        }
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buffer->data() + 64, &opacity, 4);
            changed = true;
        }
        return changed;
    }

    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture,
                            QSGMaterial* material, QSGMaterial*) override {
        if (binding != 1) {
            return;
        }
        auto* sprites = static_cast<VortexSpriteMaterial*>(material);
        if (QSGTexture* atlas = sprites->texture()) {
            // Queues pending uploads of the texture, which have to be recorded before the draw
            // that samples it.
            atlas->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
            *texture = atlas;
        }
    }

    bool updateGraphicsPipelineState(RenderState&, GraphicsPipelineState* ps, QSGMaterial*,
                                     QSGMaterial*) override {
        // Premultiplied colour added as it is: the layer brightens what lies below.
        ps->blendEnable = true;
        // With both factors at one, 0.5 over 0.3 gives 0.8, and sums above 1 saturate on an
        // ordinary 8-bit target.
        ps->srcColor = GraphicsPipelineState::One;
        ps->dstColor = GraphicsPipelineState::One;
        return true;
    }
};

} // namespace

VortexSpriteMaterial::VortexSpriteMaterial() {
    // Puts the geometry in the blended pass, where it is drawn after what lies below it.
    setFlag(Blending);
}

const QSGGeometry::AttributeSet& VortexSpriteMaterial::attributes() {
    // Offsets follow from the order and sizes here, 8 + 8 + 4 bytes, so a change to VortexVertex
    // must be mirrored. The data is static because geometry keeps referring to the set.
    static const QSGGeometry::Attribute layout[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::UnsignedByteType,
                                                        QSGGeometry::ColorAttribute)};
    static const QSGGeometry::AttributeSet set = {3, static_cast<int>(sizeof(VortexVertex)),
                                                  layout};
    return set;
}

// The address of the static is the identity: materials returning the same pointer share a shader.
QSGMaterialType* VortexSpriteMaterial::type() const {
    static QSGMaterialType kind;
    return &kind;
}

QSGMaterialShader* VortexSpriteMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new VortexSpriteShader;
}

int VortexSpriteMaterial::compare(const QSGMaterial* other) const {
    const auto* sprites = static_cast<const VortexSpriteMaterial*>(other);
    if (_texture == sprites->_texture) {
        return 0;
    }
    // Exactly one side can be null here, as two nulls were equal above. Null sorts first, which
    // keeps the order consistent both ways round.
    if (_texture == nullptr || sprites->_texture == nullptr) {
        return _texture == nullptr ? -1 : 1;
    }
    const qint64 mine = _texture->comparisonKey();
    const qint64 theirs = sprites->_texture->comparisonKey();
    return mine == theirs ? 0 : (mine < theirs ? -1 : 1);
}

} // namespace velmora::effects
