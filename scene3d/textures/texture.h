#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace scene3d {

enum class Wrapping { Repeat, ClampToEdge, MirroredRepeat };
enum class TextureFilter {
    Nearest,
    Linear,
    NearestMipmapNearest,
    LinearMipmapNearest,
    NearestMipmapLinear,
    LinearMipmapLinear
};
// How the texel values are meant: colour images are sRGB, data (normals,
// roughness) is linear.
enum class ColorSpace { Linear, SRGB };
// Channels per texel and the type of each.
enum class TextureFormat { RGBA, RG, Red };
enum class TextureDataType { UnsignedByte, HalfFloat, Float };
// How a material samples it: by the mesh's uv, or as an environment seen
// along a direction (an equirectangular image, or a prefiltered map made by
// PMREMGenerator).
enum class TextureMapping { UV, EquirectangularReflection, CubeUVReflection };

// An image for sampling, shared between materials: RGBA8 pixels by default
// (DataTexture holds other formats and float data). Pixel rows run top first,
// as image decoders and canvases give them. Change `data` and call
// needsUpdate() to upload it again.
class Texture {
public:
    Texture();
    Texture(int width, int height, std::vector<std::uint8_t> rgba,
            ColorSpace colorSpace = ColorSpace::SRGB);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Throws std::invalid_argument when the data does not hold width x height RGBA pixels.
    static std::shared_ptr<Texture> fromRgba(int width, int height, std::vector<std::uint8_t> rgba,
                                             ColorSpace colorSpace = ColorSpace::SRGB);

    // A texture with its own identity, the same settings and a copy of the
    // texels, marked for upload (not for GPU-only textures: null).
    std::shared_ptr<Texture> clone() const;
    // Pixels only on the GPU (a render target's or a prefiltered environment's).
    static std::shared_ptr<Texture> gpuOnly(TextureMapping mapping, int width, int height);

    std::uint64_t id() const { return _id; }
    int width() const { return _width; }
    int height() const { return _height; }
    // The texel bytes, rows top first (floats and halves in the machine's byte order).
    const std::vector<std::uint8_t>& data() const { return _data; }
    // RGBA8 pixels.
    void setData(int width, int height, std::vector<std::uint8_t> rgba);
    TextureFormat format() const { return _format; }
    TextureDataType type() const { return _type; }
    int channels() const;
    int bytesPerTexel() const;

    Wrapping wrapS = Wrapping::ClampToEdge;
    Wrapping wrapT = Wrapping::ClampToEdge;
    TextureFilter magFilter = TextureFilter::Linear;
    TextureFilter minFilter = TextureFilter::LinearMipmapLinear;
    bool generateMipmaps = true;
    ColorSpace colorSpace = ColorSpace::SRGB;
    // Row 0 becomes v = 1 (three.js default for images); glTF textures turn this off.
    bool flipY = true;
    glm::vec2 offset{0.0f};
    glm::vec2 repeat{1.0f};
    int anisotropy = 1;
    TextureMapping mapping = TextureMapping::UV;

    std::uint32_t version() const { return _version; }
    void needsUpdate() { ++_version; }
    void dispose() { ++_disposeVersion; }
    std::uint32_t disposeVersion() const { return _disposeVersion; }
    // Set for the colour texture of a render target: its pixels live on the GPU only.
    bool isRenderTargetTexture() const { return _renderTarget; }

protected:
    // Any format: throws std::invalid_argument unless `bytes` holds width x height texels.
    void setTypedData(int width, int height, std::vector<std::uint8_t> bytes, TextureFormat format,
                      TextureDataType type);

private:
    friend class WebGLRenderTarget;
    std::uint64_t _id;
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _data;
    TextureFormat _format = TextureFormat::RGBA;
    TextureDataType _type = TextureDataType::UnsignedByte;
    std::uint32_t _version = 1;
    std::uint32_t _disposeVersion = 0;
    bool _renderTarget = false;
};

} // namespace scene3d
