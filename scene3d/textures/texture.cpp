/*
 * Keeps texel bytes together with their layout and gives each texture an id of its own. New pixel
 * data enters through setTypedData(), directly or by way of setData(), and each success raises the
 * version that marks the texels as changed. GPU-only textures carry a size but no bytes.
 */
#include "scene3d/textures/texture.h"

#include <atomic>
#include <stdexcept>

namespace scene3d {
namespace {
// Atomic, so textures made on different threads get different ids; the first one gets 1.
std::atomic<std::uint64_t> g_nextTextureId{1};
}

Texture::Texture() : _id(g_nextTextureId++) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, ColorSpace space)
    : Texture() {
    colorSpace = space;
    setData(width, height, std::move(rgba));
}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::fromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                                           ColorSpace colorSpace) {
    return std::make_shared<Texture>(width, height, std::move(rgba), colorSpace);
}

std::shared_ptr<Texture> Texture::gpuOnly(TextureMapping mapping, int width, int height) {
    auto texture = std::make_shared<Texture>();
    // This flag makes clone() return null: _data stays empty here, so there are no texels to copy.
    texture->_renderTarget = true;
    texture->_width = width;
    texture->_height = height;
    texture->mapping = mapping;
    texture->generateMipmaps = false;
    texture->flipY = false;
    texture->colorSpace = ColorSpace::Linear;
    return texture;
}

std::shared_ptr<Texture> Texture::clone() const {
    if (_renderTarget) {
        return nullptr;
    }
    // The result is a plain Texture even when the source is of a derived class; format and type go
    // along so that the bytes keep their meaning. The copy has a new id, and its dispose count
    // starts at 0.
    auto copy = std::make_shared<Texture>();
    copy->wrapS = wrapS;
    copy->wrapT = wrapT;
    copy->magFilter = magFilter;
    copy->minFilter = minFilter;
    copy->generateMipmaps = generateMipmaps;
    copy->colorSpace = colorSpace;
    copy->flipY = flipY;
    copy->offset = offset;
    copy->repeat = repeat;
    copy->anisotropy = anisotropy;
    copy->mapping = mapping;
    copy->_width = _width;
    copy->_height = _height;
    copy->_data = _data;
    copy->_format = _format;
    copy->_type = _type;
    copy->_version = _version + 1;
    return copy;
}

int Texture::channels() const {
    return _format == TextureFormat::RGBA ? 4 : (_format == TextureFormat::RG ? 2 : 1);
}

int Texture::bytesPerTexel() const {
    const int size = _type == TextureDataType::UnsignedByte ? 1
                     : _type == TextureDataType::HalfFloat  ? 2
                                                            : 4;
    return channels() * size;
}

void Texture::setData(int width, int height, std::vector<std::uint8_t> rgba) {
    // The sizes are widened before multiplying, because a product such as 65536 x 65536 would
    // overflow an int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw std::invalid_argument("Texture data must hold width x height RGBA pixels");
    }
    setTypedData(width, height, std::move(rgba), TextureFormat::RGBA,
                 TextureDataType::UnsignedByte);
}

// A 4 x 2 RG half-float image has 2 channels of 2 bytes, so bytesPerTexel() gives 4 and the vector
// must hold exactly 32 bytes.
void Texture::setTypedData(int width, int height, std::vector<std::uint8_t> bytes,
                           TextureFormat format, TextureDataType type) {
    _format = format;
    _type = type;
    if (width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(bytesPerTexel())) {
        throw std::invalid_argument("Texture data must hold width x height texels");
    }
    _width = width;
    _height = height;
    _data = std::move(bytes);
    ++_version;
}

} // namespace scene3d
