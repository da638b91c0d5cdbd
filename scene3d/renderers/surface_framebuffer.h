#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace scene3d {

// The framebuffer one 3D view draws into, with its read back into memory.
// Colour is an RGBA8 texture (plus depth); with samples above 0 drawing goes
// into a multisampled buffer that is resolved into the texture before reading.
// Read back is double-buffered through two pixel-buffer objects: the frame
// just drawn is queued, and the one queued before it is copied out, so the
// copy does not wait for the frame in flight. Needs its context current.
class SurfaceFramebuffer {
public:
    // Null with a reason when the framebuffer cannot be made.
    static std::unique_ptr<SurfaceFramebuffer> create(int width, int height, int samples = 0,
                                                      std::string* error = nullptr);
    ~SurfaceFramebuffer();
    SurfaceFramebuffer(const SurfaceFramebuffer&) = delete;
    SurfaceFramebuffer& operator=(const SurfaceFramebuffer&) = delete;

    // The framebuffer to draw into (the multisampled one when there are samples).
    unsigned framebuffer() const;
    unsigned colorTexture() const;
    int width() const;
    int height() const;
    int samples() const;
    // Makes the storage again at the new size; queued frames are dropped.
    bool resize(int width, int height, std::string* error = nullptr);

    // Queues the frame just drawn and copies the previously queued one into
    // `destination` (top row first, `stride` bytes per row, premultiplied
    // RGBA). Returns false, writing nothing, when no earlier frame was queued.
    bool readback(std::uint8_t* destination, std::size_t stride);
    // Copies the frame queued last (after readback), if any; returns false when none is pending.
    bool flush(std::uint8_t* destination, std::size_t stride);
    // Blocks until drawing into the framebuffer has finished.
    void finish();
    // Reads the frame just drawn at once, bypassing the queue.
    void readNow(std::uint8_t* destination, std::size_t stride);

private:
    SurfaceFramebuffer();
    class Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace scene3d
