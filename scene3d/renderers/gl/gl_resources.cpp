/*
 * Keeps GPU copies of scene objects in tables keyed by the source object's id, and builds or
 * refreshes an entry when it is asked for. Each lookup compares the versions stored in the entry
 * with those of the source and uploads on a mismatch. Framebuffer, vertex array and texture
 * bindings go through the shared GlState, so its record of what is bound matches GL. For a
 * multisampled target the order is target(), drawing, then resolve(), after which its texture
 * holds the image. Entries hold weak pointers to their sources, so they keep nothing alive and
 * collectGarbage() can tell which are stale.
 */
#include "scene3d/renderers/gl/gl_resources.h"

#include "scene3d/core/buffer_geometry.h"
#include "scene3d/objects/skeleton.h"
#include "scene3d/renderers/gl/gl_program.h"
#include "scene3d/renderers/web_gl_render_target.h"
#include "scene3d/textures/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace scene3d::gl {
namespace {

GLuint attributeLocation(const std::string& name) {
    if (name == "position")
        return kPosition;
    if (name == "normal")
        return kNormal;
    if (name == "uv")
        return kUv;
    if (name == "color")
        return kColor;
    if (name == "skinIndex")
        return kSkinIndex;
    if (name == "skinWeight")
        return kSkinWeight;
    // Marks a name with no slot in the vertex layout; upload() skips such attributes, so custom
    // ones cost no GPU memory.
    return 0xFFFFFFFFu;
}

// True for the four filters that read mipmap levels. With such a filter and no levels, GL treats
// the texture as incomplete.
bool usesMipmaps(TextureFilter filter) {
    return filter != TextureFilter::Nearest && filter != TextureFilter::Linear;
}

} // namespace

TextureFormats textureFormats(const Texture& texture, bool linearFilter) {
    const TextureFormat format = texture.format();
    // Formats other than RGBA and RG are laid out as a single red channel.
    const GLenum layout = format == TextureFormat::RGBA ? GL_RGBA
                          : format == TextureFormat::RG ? GL_RG
                                                        : GL_RED;
    switch (texture.type()) {
    case TextureDataType::UnsignedByte:
        if (format == TextureFormat::RGBA) {
            // The sRGB format makes GL convert texels to linear when sampled. It is chosen for
            // RGBA bytes alone; RG and R bytes are stored as plain numbers whatever their colour
            // space.
            return {texture.colorSpace == ColorSpace::SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8, layout,
                    GL_UNSIGNED_BYTE};
        }
        return {format == TextureFormat::RG ? GL_RG8 : GL_R8, layout, GL_UNSIGNED_BYTE};
    case TextureDataType::HalfFloat:
        return {format == TextureFormat::RGBA ? GL_RGBA16F
                : format == TextureFormat::RG ? GL_RG16F
                                              : GL_R16F,
                layout, GL_HALF_FLOAT};
    case TextureDataType::Float:
        // 32-bit floats cannot be filtered in OpenGL ES 3.0: filtered ones are stored as halves.
        if (linearFilter) {
            // The type stays GL_FLOAT because it describes the caller's pixels; GL converts them
            // to halves during the upload.
            return {format == TextureFormat::RGBA ? GL_RGBA16F
                    : format == TextureFormat::RG ? GL_RG16F
                                                  : GL_R16F,
                    layout, GL_FLOAT};
        }
        return {format == TextureFormat::RGBA ? GL_RGBA32F
                : format == TextureFormat::RG ? GL_RG32F
                                              : GL_R32F,
                layout, GL_FLOAT};
    }
    // Reached when the type matches no case above; it gives the function a defined result.
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

// Takes the TextureFilter as an int, so the header can declare this function without the texture
// header. A value outside the enum gives GL_LINEAR.
GLint glFilter(int filter) {
    switch (static_cast<TextureFilter>(filter)) {
    case TextureFilter::Nearest:
        return GL_NEAREST;
    case TextureFilter::Linear:
        return GL_LINEAR;
    case TextureFilter::NearestMipmapNearest:
        return GL_NEAREST_MIPMAP_NEAREST;
    case TextureFilter::LinearMipmapNearest:
        return GL_LINEAR_MIPMAP_NEAREST;
    case TextureFilter::NearestMipmapLinear:
        return GL_NEAREST_MIPMAP_LINEAR;
    case TextureFilter::LinearMipmapLinear:
        return GL_LINEAR_MIPMAP_LINEAR;
    }
    return GL_LINEAR;
}

// Takes a Wrapping value as an int, as glFilter() does with its filter. Unknown values clamp to
// the edge.
GLint glWrap(int wrap) {
    switch (static_cast<Wrapping>(wrap)) {
    case Wrapping::Repeat:
        return GL_REPEAT;
    case Wrapping::ClampToEdge:
        return GL_CLAMP_TO_EDGE;
    case Wrapping::MirroredRepeat:
        return GL_MIRRORED_REPEAT;
    }
    return GL_CLAMP_TO_EDGE;
}

// Makes the geometry's vertex array current and brings its buffers up to date, so a draw call can
// follow directly. The pointer must not be null.
void Resources::bindGeometry(const std::shared_ptr<BufferGeometry>& geometry) {
    GpuGeometry& gpu = _geometries[geometry->id()];
    // A changed dispose version discards the whole entry. The buffers have to go along with the
    // vertex array: a new array has no attribute pointers, and upload() sets those only for
    // attributes it considers new or changed.
    if (!gpu.vao || gpu.disposeVersion != geometry->disposeVersion()) {
        gpu = GpuGeometry{};
        gpu.source = geometry;
        gpu.disposeVersion = geometry->disposeVersion();
        gpu.vao = VertexArray(genVertexArray());
    }
    // Must come before upload(): the attribute pointers, enable flags and index buffer binding set
    // there are recorded in whichever vertex array is bound.
    _state.bindVertexArray(gpu.vao.get());
    upload(gpu, *geometry);
}

// Sends the attributes and index that changed since the last call. Expects the geometry's own
// vertex array to be bound.
void Resources::upload(GpuGeometry& gpu, BufferGeometry& geometry) {
    const Api& g = api();
    for (const auto& [name, attribute] : geometry.attributes()) {
        const GLuint location = attributeLocation(name);
        if (location == 0xFFFFFFFFu) {
            continue;
        }
        AttributeBuffer& buffer = gpu.attributes[name];
        // A new buffer is uploaded even if the versions agree, because an attribute still at
        // version 0 equals the default stored in the entry.
        const bool fresh = !buffer.buffer;
        // The item size is compared too, since changing it alone alters how the same floats are
        // split into vertices and the pointer must be set again.
        if (!fresh && buffer.version == attribute.version &&
            buffer.itemSize == attribute.itemSize) {
            continue;
        }
        if (fresh) {
            buffer.buffer = Buffer(genBuffer());
        }
        g.BindBuffer(GL_ARRAY_BUFFER, buffer.buffer.get());
        const std::size_t bytes = attribute.array.size() * sizeof(float);
        // With an unchanged byte count the existing storage is overwritten; otherwise BufferData
        // allocates anew. For example, 100 positions of 3 floats take 1200 bytes, and moving them
        // keeps that size.
        if (!fresh && bytes == buffer.size) {
            g.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            attribute.array.data());
        } else {
            g.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), attribute.array.data(),
                         GL_STATIC_DRAW);
        }
        g.EnableVertexAttribArray(location);
        // Captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the bind above has to
        // precede it. Stride 0 means tightly packed floats.
        g.VertexAttribPointer(location, attribute.itemSize, GL_FLOAT, GL_FALSE, 0, nullptr);
        buffer.version = attribute.version;
        buffer.itemSize = attribute.itemSize;
        buffer.size = bytes;
    }
    // Attributes the program reads but the geometry lacks take constant values.
    for (const char* name : {"normal", "uv", "color"}) {
        // Runs on every bind, not just after a change, because constant attribute values belong to
        // the context and are not stored in the vertex array.
        if (!geometry.hasAttribute(name)) {
            const GLuint location = attributeLocation(name);
            // If the geometry used to have this attribute, its array is switched off; while
            // enabled, GL would go on reading the buffer instead of the constant. Erasing the
            // entry also makes the attribute count as new if it returns.
            if (gpu.attributes.erase(name) != 0) {
                g.DisableVertexAttribArray(location);
            }
            // Defaults are a normal along +z, texture coordinates at the origin, and opaque white.
            if (location == kNormal)
                g.VertexAttrib4f(location, 0, 0, 1, 0);
            if (location == kUv)
                g.VertexAttrib4f(location, 0, 0, 0, 1);
            if (location == kColor)
                g.VertexAttrib4f(location, 1, 1, 1, 1);
        }
    }
    // The missing buffer is tested separately from the version, so a first index is uploaded
    // whatever its version number.
    if (geometry.index() && (!gpu.index || gpu.indexVersion != geometry.indexVersion())) {
        if (!gpu.index) {
            gpu.index = Buffer(genBuffer());
        }
        // This binding is stored in the bound vertex array, so later binds of the array bring the
        // index buffer with them.
        g.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.index.get());
        g.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(geometry.index()->size() * sizeof(std::uint32_t)),
                     geometry.index()->data(), GL_STATIC_DRAW);
        gpu.indexVersion = geometry.indexVersion();
    }
}

// Returns the GL name to sample from, and 0 for a null texture. Pixels come from the texture's
// data, except for render target textures, whose image was drawn on the GPU.
GLuint Resources::texture(const std::shared_ptr<Texture>& texture) {
    if (!texture) {
        return 0;
    }
    if (texture->isRenderTargetTexture()) {
        // The image of such a texture belongs to a _targets entry, found here by comparing
        // pointers. Until target() has built that entry the result is 0.
        for (auto& [id, gpu] : _targets) {
            if (gpu.texture.lock() == texture) {
                return gpu.color.get();
            }
        }
        return 0;
    }
    if (texture->data().empty()) {
        return 0;
    }
    GpuTexture& gpu = _textures[texture->id()];
    // Both versions must match. A changed pixel version refills the same GL texture, while a
    // changed dispose version gets a new name.
    if (gpu.name && gpu.version == texture->version() &&
        gpu.disposeVersion == texture->disposeVersion()) {
        return gpu.name.get();
    }
    const Api& g = api();
    if (!gpu.name || gpu.disposeVersion != texture->disposeVersion()) {
        gpu.name = TextureName(genTexture());
        gpu.disposeVersion = texture->disposeVersion();
    }
    gpu.source = texture;
    // Unit 15 is kept for uploads so material bindings on the low units stay valid.
    _state.selectTexture(kUploadUnit, GL_TEXTURE_2D, gpu.name.get());
    const int width = texture->width(), height = texture->height();
    const std::vector<std::uint8_t>& data = texture->data();
    std::vector<std::uint8_t> flipped;
    const std::uint8_t* pixels = data.data();
    // GL takes the first row of the data as the bottom of the image, so rows stored top first are
    // reversed in a copy. In a 2x2 RGBA byte image a row is 8 bytes: row 0 moves to offset 8 and
    // row 1 to offset 0. The data must hold at least height full rows.
    if (texture->flipY) {
        flipped.resize(data.size());
        const std::size_t row =
            static_cast<std::size_t>(width) * static_cast<std::size_t>(texture->bytesPerTexel());
        for (int y = 0; y < height; ++y) {
            std::memcpy(flipped.data() + static_cast<std::size_t>(height - 1 - y) * row,
                        data.data() + static_cast<std::size_t>(y) * row, row);
        }
        pixels = flipped.data();
    }
    // True if any chosen filter blends texels or mipmap levels. NearestMipmapLinear counts, since
    // it blends between two levels. The result decides whether 32-bit floats are stored as halves.
    const bool linearFilter = texture->magFilter != TextureFilter::Nearest ||
                              (texture->minFilter != TextureFilter::Nearest &&
                               texture->minFilter != TextureFilter::NearestMipmapNearest);
    const TextureFormats formats = textureFormats(*texture, linearFilter);
    // Rows are packed without padding. A one-channel byte image 3 texels wide has 3-byte rows,
    // which GL's default alignment of 4 would read as 4 bytes each, skewing the image.
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, formats.internal, width, height, 0, formats.format, formats.type,
                 pixels);
    // Mipmaps are made for byte images only: float ones need not be renderable.
    const bool mipmaps = texture->generateMipmaps && usesMipmaps(texture->minFilter) &&
                         texture->type() == TextureDataType::UnsignedByte;
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(static_cast<int>(texture->wrapS)));
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(static_cast<int>(texture->wrapT)));
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture->magFilter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    // Without mipmaps, a filter that needs them would leave the texture incomplete, so just its
    // within-level part is kept: LinearMipmapLinear becomes GL_LINEAR and NearestMipmapLinear
    // becomes GL_NEAREST.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? glFilter(static_cast<int>(texture->minFilter))
                            : (texture->minFilter == TextureFilter::Nearest ||
                                       texture->minFilter == TextureFilter::NearestMipmapNearest ||
                                       texture->minFilter == TextureFilter::NearestMipmapLinear
                                   ? GL_NEAREST
                                   : GL_LINEAR));
    if (mipmaps) {
        g.GenerateMipmap(GL_TEXTURE_2D);
    }
    gpu.version = texture->version();
    return gpu.name.get();
}

// Packs the bone matrices into a square RGBA float texture and returns its name, or 0 for a null
// skeleton. Between skeleton updates the stored version matches and nothing is sent.
GLuint Resources::boneTexture(const std::shared_ptr<Skeleton>& skeleton) {
    if (!skeleton) {
        return 0;
    }
    GpuBoneTexture& gpu = _boneTextures[skeleton->id()];
    if (gpu.name && gpu.version == skeleton->version()) {
        return gpu.name.get();
    }
    gpu.source = skeleton;
    const std::vector<glm::mat4>& matrices = skeleton->boneMatrices();
    // A square whose side is a multiple of four, so no bone's texels wrap a row.
    int size = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(matrices.size()) * 4.0)));
    size = std::max(4, (size + 3) / 4 * 4);
    const Api& g = api();
    // TexStorage2D gives storage that cannot be resized, so a new side needs a new texture. Going
    // from 20 to 24 bones keeps side 12 and reuses the old one.
    if (!gpu.name || gpu.size != size) {
        gpu.name = TextureName(genTexture());
        gpu.size = size;
        _state.selectTexture(kUploadUnit, GL_TEXTURE_2D, gpu.name.get());
        g.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, size, size);
        // Nearest filtering is required here: OpenGL ES 3.0 cannot filter 32-bit float textures,
        // and blending neighbouring texels would mix matrix columns.
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    // Sized for the full square, four floats a texel, because the upload below reads all of it.
    // Texels after the last bone stay zero. The vector is a member so its memory is reused between
    // updates.
    _boneUpload.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0.0f);
    if (!matrices.empty()) {
        // glm stores matrices by column as 16 consecutive floats, so each texel receives one
        // column.
        std::memcpy(_boneUpload.data(), matrices.data(), matrices.size() * sizeof(glm::mat4));
    }
    // Needed when the texture already existed and the block above was skipped. If it was just
    // created, GlState drops the repeated bind.
    _state.selectTexture(kUploadUnit, GL_TEXTURE_2D, gpu.name.get());
    // Set explicitly because texture() leaves the alignment at 1. Rows of 16-byte texels satisfy 4
    // without padding.
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size, size, GL_RGBA, GL_FLOAT, _boneUpload.data());
    gpu.version = skeleton->version();
    return gpu.name.get();
}

// Gives the storage format for both the colour texture and the multisampled colour buffer; a
// multisample resolve in OpenGL ES needs the two to match. The sRGB choice applies to byte targets
// alone.
GLint targetColorFormat(const WebGLRenderTarget& target) {
    switch (target.type()) {
    case TextureDataType::HalfFloat:
        return GL_RGBA16F;
    case TextureDataType::Float:
        return GL_RGBA32F;
    case TextureDataType::UnsignedByte:
        break;
    }
    return target.texture()->colorSpace == ColorSpace::SRGB ? GL_SRGB8_ALPHA8 : GL_RGBA8;
}

// Returns the framebuffers to draw to and resolve into, building them on first use or after a
// version change. The names in an earlier result go stale once the target is rebuilt, so fetch
// them again instead of storing them.
Resources::TargetBuffers Resources::target(WebGLRenderTarget& target) {
    GpuTarget& gpu = _targets[target.id()];
    if (!gpu.framebuffer || gpu.version != target.version()) {
        gpu = GpuTarget{};
        makeTarget(gpu, target);
    }
    return gpu.buffers;
}

// Builds a framebuffer around the colour texture and, if samples are requested, a second
// multisampled one to draw into. It leaves the last one built bound, so callers must bind the
// framebuffer they want afterwards.
void Resources::makeTarget(GpuTarget& gpu, WebGLRenderTarget& target) {
    const Api& g = api();
    gpu.texture = target.texture();
    gpu.version = target.version();
    const int width = target.width(), height = target.height();
    gpu.color = TextureName(genTexture());
    _state.selectTexture(kUploadUnit, GL_TEXTURE_2D, gpu.color.get());
    const Texture& texture = *target.texture();
    const GLint colorFormat = targetColorFormat(target);
    // The null pixel pointer allocates storage without filling it, so the contents are undefined
    // until the target is cleared or drawn.
    g.TexImage2D(GL_TEXTURE_2D, 0, colorFormat, width, height, 0, GL_RGBA,
                 target.type() == TextureDataType::UnsignedByte ? GL_UNSIGNED_BYTE
                 : target.type() == TextureDataType::HalfFloat  ? GL_HALF_FLOAT
                                                                : GL_FLOAT,
                 nullptr);
    // The texture has a single level, so every minification filter except Nearest is reduced to
    // GL_LINEAR.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    texture.minFilter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    texture.magFilter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(static_cast<int>(texture.wrapS)));
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(static_cast<int>(texture.wrapT)));
    gpu.framebuffer = Framebuffer(genFramebuffer());
    _state.bindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer.get());
    g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.color.get(), 0);
    // Depth is attached where drawing happens. With samples that is the multisampled framebuffer,
    // so a depth buffer here would go unused.
    if (target.depthBuffer() && target.samples() == 0) {
        gpu.depth = Renderbuffer(genRenderbuffer());
        g.BindRenderbuffer(GL_RENDERBUFFER, gpu.depth.get());
        g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  gpu.depth.get());
    }
    // Formats the device cannot render to end up here; in OpenGL ES 3.0, float colour targets
    // depend on an extension.
    if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("Render target framebuffer is incomplete");
    }
    // Without samples both names refer to the same framebuffer, and the sample count 0 tells
    // resolve() there is nothing to copy.
    gpu.buffers = {gpu.framebuffer.get(), gpu.framebuffer.get(), width, height, 0};
    if (target.samples() > 0) {
        // Starts at 4, the minimum that OpenGL ES 3.0 guarantees. A request for 8 samples on a
        // device that allows 4 yields 4.
        GLint maxSamples = 4;
        g.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const int samples = std::min(target.samples(), static_cast<int>(maxSamples));
        gpu.multisampleFramebuffer = Framebuffer(genFramebuffer());
        _state.bindFramebuffer(GL_FRAMEBUFFER, gpu.multisampleFramebuffer.get());
        gpu.multisampleColor = Renderbuffer(genRenderbuffer());
        g.BindRenderbuffer(GL_RENDERBUFFER, gpu.multisampleColor.get());
        g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colorFormat, width, height);
        g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  gpu.multisampleColor.get());
        if (target.depthBuffer()) {
            gpu.multisampleDepth = Renderbuffer(genRenderbuffer());
            g.BindRenderbuffer(GL_RENDERBUFFER, gpu.multisampleDepth.get());
            // Uses the same sample count as the colour buffer; a framebuffer whose attachments
            // differ in samples is incomplete.
            g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
            g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      gpu.multisampleDepth.get());
        }
        if (g.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("Multisampled render target framebuffer is incomplete");
        }
        // Redirects drawing to the multisampled framebuffer, while resolveFramebuffer still names
        // the one that holds the texture.
        gpu.buffers.drawFramebuffer = gpu.multisampleFramebuffer.get();
        gpu.buffers.samples = samples;
    }
}

// Averages the samples into the colour texture by a framebuffer blit. Call it after drawing and
// before sampling the texture. It does nothing for a target that was not built or has no samples.
// The read and draw bindings are left on the target's two framebuffers.
void Resources::resolve(WebGLRenderTarget& target) {
    auto it = _targets.find(target.id());
    if (it == _targets.end() || it->second.buffers.samples == 0) {
        return;
    }
    const TargetBuffers& b = it->second.buffers;
    _state.bindFramebuffer(GL_READ_FRAMEBUFFER, b.drawFramebuffer);
    _state.bindFramebuffer(GL_DRAW_FRAMEBUFFER, b.resolveFramebuffer);
    // The scissor test also clips blits, so a leftover rectangle would leave part of the texture
    // stale. It stays disabled on return.
    _state.setEnabled(GL_SCISSOR_TEST, false);
    // Source and destination rectangles are identical, as OpenGL ES requires when resolving
    // samples. Depth is not copied.
    api().BlitFramebuffer(0, 0, b.width, b.height, 0, 0, b.width, b.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
}

// Erasing an entry frees its GL objects, so the context must be current. A target's entry lasts as
// long as its texture, not the target object, so the texture can still be sampled after the target
// is gone.
void Resources::collectGarbage() {
    std::erase_if(_geometries, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(_textures, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(_boneTextures, [](const auto& entry) { return entry.second.source.expired(); });
    std::erase_if(_targets, [](const auto& entry) { return entry.second.texture.expired(); });
}

// Drops every entry, including those whose sources are still alive; these are rebuilt and uploaded
// in full at their next use.
void Resources::clear() {
    _geometries.clear();
    _textures.clear();
    _boneTextures.clear();
    _targets.clear();
}

} // namespace scene3d::gl
