/*
 * Holds the wheel's materials and shared texture, and swaps them without freeing what may still be
 * in use. prepareMaterials sets up plain colours, beginBuild hands out a number, and apply puts
 * the finished picture on the materials if that number is still current. Replaced objects leave
 * the members first and then go through retire, so later readers see only the new ones.
 */
#include "app/wheel/wheel_face_resources.h"

#include "scene3d/materials/mesh_phong_material.h"
#include "scene3d/textures/texture.h"

#include <cstring>

namespace velmora {

WheelFaceResources::WheelFaceResources(Retire retire) : _retire(std::move(retire)) {}

WheelFaceResources::~WheelFaceResources() = default;

int WheelFaceResources::sizeFor(double devicePixelRatio, double shortestSide) {
    return devicePixelRatio >= 1.5 && shortestSide >= 700 ? kLargeSize : kSmallSize;
}

bool WheelFaceResources::resolveSize(int size) {
    // _size already starts at kSmallSize, so without the flag a first resolve to 1024 would look
    // unchanged and start no build.
    if (_sizeResolved && size == _size) {
        return false;
    }
    _size = size;
    _sizeResolved = true;
    return true;
}

void WheelFaceResources::retire(std::function<void()> release) {
    if (_retire) {
        _retire(std::move(release));
    } else {
        // Without a hook the release runs at once, inside the call that replaced the resource.
        release();
    }
}

void WheelFaceResources::prepareMaterials(const QList<QColor>& colors) {
    std::vector<std::shared_ptr<scene3d::MeshPhongMaterial>> fresh;
    for (const QColor& color : colors) {
        auto material = std::make_shared<scene3d::MeshPhongMaterial>();
        material->color = scene3d::Color(static_cast<std::uint32_t>(color.rgb() & 0xFFFFFFu));
        material->shininess = 24;
        material->flatShading = true;
        fresh.push_back(std::move(material));
    }
    auto old = std::move(_materials);
    // The new materials start without a map, even when a texture is already held; they show flat
    // colours until the next successful apply.
    _materials = std::move(fresh);
    if (!old.empty()) {
        retire([old = std::move(old)]() mutable { old.clear(); });
    }
}

std::shared_ptr<scene3d::MeshPhongMaterial> WheelFaceResources::material(int index) const {
    if (index < 0 || index >= materialCount()) {
        return nullptr;
    }
    return _materials[static_cast<std::size_t>(index)];
}

void WheelFaceResources::invalidateTexture() {
    if (auto old = std::move(_texture)) {
        _texture.reset();
        retire([old]() { old->dispose(); });
    }
}

bool WheelFaceResources::apply(int generation, const QImage& picture) {
    if (generation != _generation || picture.isNull()) {
        return false;
    }
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
    for (int y = 0; y < rgba.height(); ++y) {
        // Copying row by row through constScanLine leaves out any padding at the end of the
        // image's rows, which the tightly packed buffer has no room for.
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba.width() * 4,
                    rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    }
    // Rows stay top first; the texture's own flip puts row 0 at v = 1, the
    // rotor's top, so the picture lies upright on the face.
    auto texture = scene3d::Texture::fromRgba(rgba.width(), rgba.height(), std::move(pixels));
    texture->magFilter = scene3d::TextureFilter::Linear;
    texture->minFilter = scene3d::TextureFilter::LinearMipmapLinear;
    texture->generateMipmaps = true;
    texture->anisotropy = 4;
    texture->flipY = true;
    for (const auto& material : _materials) {
        // The material colour multiplies the map, so it is set to white; the option's colour would
        // tint the picture a second time.
        material->color = scene3d::Color(1.0f, 1.0f, 1.0f);
        material->map = texture;
    }
    auto previous = std::move(_texture);
    _texture = std::move(texture);
    if (previous) {
        retire([previous]() { previous->dispose(); });
    }
    return true;
}

void WheelFaceResources::close() {
    // Raising the number makes a running build stale: one begun as 3 finds 4 here, and its apply
    // returns false.
    ++_generation;
    auto texture = std::move(_texture);
    _texture.reset();
    auto materials = std::move(_materials);
    _materials.clear();
    // Both go in one release, so the texture is disposed of before this closure drops its hold on
    // the materials that refer to it.
    retire([texture, materials = std::move(materials)]() mutable {
        if (texture) {
            texture->dispose();
        }
        materials.clear();
    });
}

} // namespace velmora
