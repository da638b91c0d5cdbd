#pragma once

#include "scene3d/textures/texture.h"

#include <cstdint>
#include <vector>

namespace scene3d {

// A texture from raw texel data: bytes, half floats or floats, one, two or
// four channels per texel, rows top first. Sampled as it is: nearest
// filtering, no mipmaps, no flip, linear values (HDR data above 1 stays).
// Throws std::invalid_argument when the data does not hold width x height texels.
class DataTexture : public Texture {
public:
    DataTexture(std::vector<float> data, int width, int height,
                TextureFormat format = TextureFormat::RGBA);
    DataTexture(std::vector<std::uint8_t> data, int width, int height,
                TextureFormat format = TextureFormat::RGBA);
    // IEEE half floats.
    static std::shared_ptr<DataTexture> fromHalfFloats(std::vector<std::uint16_t> data, int width,
                                                       int height,
                                                       TextureFormat format = TextureFormat::RGBA);

    void setFloats(std::vector<float> data, int width, int height);
    void setBytes(std::vector<std::uint8_t> data, int width, int height);

private:
    DataTexture();
};

} // namespace scene3d
