/*
 * Turns typed texel vectors into the raw byte store of Texture. Every path that takes data ends in
 * setTypedData(), which checks the size and raises the version, so new data needs no needsUpdate()
 * call. Floats and half floats are copied bit for bit, while byte data is moved in.
 */
#include "scene3d/textures/data_texture.h"

#include <cstring>

namespace scene3d {

DataTexture::DataTexture() {
    magFilter = TextureFilter::Nearest;
    minFilter = TextureFilter::Nearest;
    generateMipmaps = false;
    flipY = false;
    colorSpace = ColorSpace::Linear;
}

DataTexture::DataTexture(std::vector<float> data, int width, int height, TextureFormat format)
    : DataTexture() {
    std::vector<std::uint8_t> bytes(data.size() * sizeof(float));
    // Two RGBA float texels are 8 floats, so 32 bytes here: 2 x 1 x 16 in the size check.
    std::memcpy(bytes.data(), data.data(), bytes.size());
    setTypedData(width, height, std::move(bytes), format, TextureDataType::Float);
}

DataTexture::DataTexture(std::vector<std::uint8_t> data, int width, int height,
                         TextureFormat format)
    : DataTexture() {
    setTypedData(width, height, std::move(data), format, TextureDataType::UnsignedByte);
}

std::shared_ptr<DataTexture> DataTexture::fromHalfFloats(std::vector<std::uint16_t> data, int width,
                                                         int height, TextureFormat format) {
    // make_shared cannot reach the private default constructor, so the object is made with new.
    std::shared_ptr<DataTexture> texture(new DataTexture());
    std::vector<std::uint8_t> bytes(data.size() * sizeof(std::uint16_t));
    std::memcpy(bytes.data(), data.data(), bytes.size());
    texture->setTypedData(width, height, std::move(bytes), format, TextureDataType::HalfFloat);
    return texture;
}

// The channel layout stays as it was, but the type becomes Float even after byte data.
void DataTexture::setFloats(std::vector<float> data, int width, int height) {
    std::vector<std::uint8_t> bytes(data.size() * sizeof(float));
    std::memcpy(bytes.data(), data.data(), bytes.size());
    setTypedData(width, height, std::move(bytes), format(), TextureDataType::Float);
}

void DataTexture::setBytes(std::vector<std::uint8_t> data, int width, int height) {
    setTypedData(width, height, std::move(data), format(), TextureDataType::UnsignedByte);
}

} // namespace scene3d
