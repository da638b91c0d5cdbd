#pragma once

#include "scene3d/renderers/gl/gl_handle.h"
#include "scene3d/renderers/gl/gl_state.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace scene3d {
class BufferGeometry;
class Skeleton;
class Texture;
class WebGLRenderTarget;
} // namespace scene3d

namespace scene3d::gl {

// GPU copies of geometries, textures and render targets, made on first use,
// refreshed when their version changes, and freed when the source object is
// gone or disposed.
class Resources {
public:
    explicit Resources(GlState& state) : _state(state) {}

    // Binds the geometry's vertex array (uploading what changed).
    void bindGeometry(const std::shared_ptr<BufferGeometry>& geometry);
    // The GL texture of a texture (uploading what changed); 0 when it has no pixels.
    GLuint texture(const std::shared_ptr<Texture>& texture);
    // The float texture holding the skeleton's bone matrices, four texels per
    // bone, uploaded again when the skeleton was updated since.
    GLuint boneTexture(const std::shared_ptr<Skeleton>& skeleton);

    struct TargetBuffers {
        GLuint drawFramebuffer = 0;    // multisampled one when the target has samples
        GLuint resolveFramebuffer = 0; // holds the colour texture
        int width = 0;
        int height = 0;
        int samples = 0;
    };
    TargetBuffers target(WebGLRenderTarget& target);
    // Copies the multisampled buffer into the texture.
    void resolve(WebGLRenderTarget& target);

    // Drops entries whose source objects are gone.
    void collectGarbage();
    void clear();
    int geometryCount() const { return static_cast<int>(_geometries.size()); }
    int textureCount() const { return static_cast<int>(_textures.size()); }
    int boneTextureCount() const { return static_cast<int>(_boneTextures.size()); }

private:
    struct AttributeBuffer {
        Buffer buffer;
        std::uint32_t version = 0;
        int itemSize = 0;
        std::size_t size = 0;
    };
    struct GpuGeometry {
        std::weak_ptr<BufferGeometry> source;
        VertexArray vao;
        std::map<std::string, AttributeBuffer> attributes;
        Buffer index;
        std::uint32_t indexVersion = 0;
        std::uint32_t disposeVersion = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        TextureName name;
        std::uint32_t version = 0;
        std::uint32_t disposeVersion = 0;
    };
    struct GpuBoneTexture {
        std::weak_ptr<Skeleton> source;
        TextureName name;
        std::uint32_t version = 0;
        int size = 0;
    };
    struct GpuTarget {
        std::weak_ptr<Texture> texture;
        std::uint32_t version = 0;
        Framebuffer framebuffer;
        TextureName color;
        Renderbuffer depth;
        Framebuffer multisampleFramebuffer;
        Renderbuffer multisampleColor;
        Renderbuffer multisampleDepth;
        TargetBuffers buffers;
    };

    void upload(GpuGeometry& gpu, BufferGeometry& geometry);
    void makeTarget(GpuTarget& gpu, WebGLRenderTarget& target);

    GlState& _state;
    std::unordered_map<std::uint64_t, GpuGeometry> _geometries;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    std::unordered_map<std::uint64_t, GpuBoneTexture> _boneTextures;
    std::vector<float> _boneUpload;
    std::unordered_map<std::uint64_t, GpuTarget> _targets;
};

// Internal format, format and type of a texture's upload.
struct TextureFormats {
    GLint internal;
    GLenum format;
    GLenum type;
};
TextureFormats textureFormats(const Texture& texture, bool linearFilter);
GLint targetColorFormat(const WebGLRenderTarget& target);

// GL enums for the texture settings.
GLint glFilter(int filter);
GLint glWrap(int wrap);

} // namespace scene3d::gl
