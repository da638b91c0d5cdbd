/*
 * Owns the GL objects behind a view's framebuffer and moves drawn frames into memory. create() and
 * resize() both go through make(), which builds the objects from the size and sample count stored
 * beforehand. The two methods that read the framebuffer start with resolve(), which leaves
 * single-sample colour bound for reading. readback() then alternates between two pixel buffers, so
 * its output runs one frame behind and flush() fetches the last one, while readNow() waits for the
 * current frame. GL is called directly and some bindings stay changed afterwards.
 */
#include "scene3d/renderers/surface_framebuffer.h"

#include "scene3d/renderers/gl/gl_handle.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace scene3d {

using gl::api;

class SurfaceFramebuffer::Impl {
public:
    gl::Framebuffer framebuffer;
    gl::TextureName color;
    gl::Renderbuffer depth;
    gl::Framebuffer multisampleFramebuffer;
    gl::Renderbuffer multisampleColor;
    gl::Renderbuffer multisampleDepth;
    gl::Buffer pixelBuffers[2];
    bool queued[2] = {false, false};
    int next = 0;
    int width = 0;
    int height = 0;
    int samples = 0;

    // The factors are widened before multiplying, so a large size does not overflow int; 4 is the
    // bytes of an RGBA8 pixel.
    std::size_t bytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }

    bool make(std::string* error) {
        const gl::Api& g = api();
        GLint previousFramebuffer = 0;
        g.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
        // TexStorage2D storage cannot be resized, so each call makes a new texture, and a name
        // taken from colorTexture() before a resize is out of date.
        color = gl::TextureName(gl::genTexture());
        g.BindTexture(GL_TEXTURE_2D, color.get());
        g.TexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        framebuffer = gl::Framebuffer(gl::genFramebuffer());
        g.BindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
        g.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.get(), 0);
        bool ok = true;
        // Without samples this framebuffer is drawn into and needs depth. With samples it just
        // receives the resolved colour, and depth goes to the multisampled one below.
        if (samples == 0) {
            depth = gl::Renderbuffer(gl::genRenderbuffer());
            g.BindRenderbuffer(GL_RENDERBUFFER, depth.get());
            g.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      depth.get());
        }
        ok = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok && samples > 0) {
            GLint maxSamples = 4;
            g.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
            // The driver's limit replaces a higher request: 16 asked with a limit of 8 stores 8,
            // which samples() then reports and later resizes reuse.
            samples = std::min(samples, static_cast<int>(maxSamples));
            multisampleFramebuffer = gl::Framebuffer(gl::genFramebuffer());
            g.BindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer.get());
            multisampleColor = gl::Renderbuffer(gl::genRenderbuffer());
            g.BindRenderbuffer(GL_RENDERBUFFER, multisampleColor.get());
            g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
            g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      multisampleColor.get());
            multisampleDepth = gl::Renderbuffer(gl::genRenderbuffer());
            g.BindRenderbuffer(GL_RENDERBUFFER, multisampleDepth.get());
            g.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                             height);
            g.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      multisampleDepth.get());
            ok = g.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        }
        for (auto& buffer : pixelBuffers) {
            buffer = gl::Buffer(gl::genBuffer());
            g.BindBuffer(GL_PIXEL_PACK_BUFFER, buffer.get());
            g.BufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(bytes()), nullptr,
                         GL_STREAM_READ);
        }
        g.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        queued[0] = queued[1] = false;
        g.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
        if (!ok && error != nullptr) {
            *error = "The view's framebuffer is incomplete";
        }
        return ok;
    }

    // Leaves the resolved colour bound for reading.
    void resolve() {
        const gl::Api& g = api();
        if (samples > 0) {
            g.BindFramebuffer(GL_READ_FRAMEBUFFER, multisampleFramebuffer.get());
            g.BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer.get());
            // A blit is clipped by the scissor box, which could leave part of the frame
            // unresolved.
            g.Disable(GL_SCISSOR_TEST);
            g.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        }
        // With samples the draw binding now points at the resolve target, so framebuffer() has to
        // be bound again before more drawing.
        g.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.get());
        g.PixelStorei(GL_PACK_ALIGNMENT, 4);
    }

    // GL rows run bottom first; the copy turns them over.
    void copyRows(const std::uint8_t* source, std::uint8_t* destination, std::size_t stride) const {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            // The stride must be at least width * 4, or rows overlap. With height 3, destination
            // rows 0, 1, 2 come from source rows 2, 1, 0.
            std::memcpy(destination + static_cast<std::size_t>(y) * stride,
                        source + static_cast<std::size_t>(height - 1 - y) * row, row);
        }
    }

    // Mapping waits if the GPU has not finished writing the buffer. The slot is released even when
    // mapping fails, so that frame cannot be fetched again.
    bool copyOut(int slot, std::uint8_t* destination, std::size_t stride) {
        if (!queued[slot]) {
            return false;
        }
        const gl::Api& g = api();
        g.BindBuffer(GL_PIXEL_PACK_BUFFER, pixelBuffers[slot].get());
        const void* mapped = g.MapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                              static_cast<GLsizeiptr>(bytes()), GL_MAP_READ_BIT);
        if (mapped != nullptr) {
            copyRows(static_cast<const std::uint8_t*>(mapped), destination, stride);
            g.UnmapBuffer(GL_PIXEL_PACK_BUFFER);
        }
        g.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        queued[slot] = false;
        return mapped != nullptr;
    }
};

SurfaceFramebuffer::SurfaceFramebuffer() : _impl(std::make_unique<Impl>()) {}

SurfaceFramebuffer::~SurfaceFramebuffer() = default;

std::unique_ptr<SurfaceFramebuffer> SurfaceFramebuffer::create(int width, int height, int samples,
                                                               std::string* error) {
    if (!gl::ensureLoaded(error)) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<SurfaceFramebuffer> result(new SurfaceFramebuffer());
    result->_impl->width = std::max(1, width);
    result->_impl->height = std::max(1, height);
    result->_impl->samples = std::clamp(samples, 0, 16);
    if (!result->_impl->make(error)) {
        return nullptr;
    }
    return result;
}

unsigned SurfaceFramebuffer::framebuffer() const {
    return _impl->samples > 0 ? _impl->multisampleFramebuffer.get() : _impl->framebuffer.get();
}
unsigned SurfaceFramebuffer::colorTexture() const {
    return _impl->color.get();
}
int SurfaceFramebuffer::width() const {
    return _impl->width;
}
int SurfaceFramebuffer::height() const {
    return _impl->height;
}
int SurfaceFramebuffer::samples() const {
    return _impl->samples;
}

bool SurfaceFramebuffer::resize(int width, int height, std::string* error) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == _impl->width && height == _impl->height) {
        return true;
    }
    // Stored first because make() takes its sizes from these fields.
    _impl->width = width;
    _impl->height = height;
    return _impl->make(error);
}

// The first call fills slot 0, finds slot 1 empty and returns false. The second fills slot 1 and
// copies the first frame out of slot 0.
bool SurfaceFramebuffer::readback(std::uint8_t* destination, std::size_t stride) {
    const gl::Api& g = api();
    const int slot = _impl->next;
    _impl->resolve();
    g.BindBuffer(GL_PIXEL_PACK_BUFFER, _impl->pixelBuffers[slot].get());
    // With a pack buffer bound, the null pointer is an offset of 0 into it, and the call can
    // return before the pixels arrive.
    g.ReadPixels(0, 0, _impl->width, _impl->height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    g.BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    _impl->queued[slot] = true;
    _impl->next = 1 - slot;
    return _impl->copyOut(1 - slot, destination, stride);
}

// After readback(), next names the older slot, so 1 - next is the one queued last. Copying it
// empties the slot, so the following readback() returns false.
bool SurfaceFramebuffer::flush(std::uint8_t* destination, std::size_t stride) {
    return _impl->copyOut(1 - _impl->next, destination, stride);
}

void SurfaceFramebuffer::finish() {
    api().Finish();
}

// No pack buffer is bound here, as the other methods unbind theirs, so ReadPixels writes to memory
// and waits for the drawing to finish.
void SurfaceFramebuffer::readNow(std::uint8_t* destination, std::size_t stride) {
    const gl::Api& g = api();
    _impl->resolve();
    std::vector<std::uint8_t> pixels(_impl->bytes());
    g.ReadPixels(0, 0, _impl->width, _impl->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    _impl->copyRows(pixels.data(), destination, stride);
}

} // namespace scene3d
