/*
 * Vets each image of a model and hands it to tinygltf's own decoder only if it passes. loadImage
 * ties the bytes to the buffer view they claim to come from, reads the size from the PNG or JPEG
 * header, charges it to the pixel budget in ImageLoading and decodes last. The budget runs on from
 * call to call, so an image can be refused because of those before it.
 */
#include "scene3d/loaders/gltf_images.h"

#include "scene3d/loaders/gltf_accessors.h"

#include <cstdint>
#include <cstring>

namespace scene3d::gltf {
namespace {

// Assembled byte by byte, so neither the host's byte order nor the alignment of the pointer
// matters. The caller must have four readable bytes.
std::uint32_t bigEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

std::uint32_t bigEndian16(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 8 | std::uint32_t(bytes[1]);
}

// Image width and height from a PNG or JPEG header, so oversized images are
// refused before they are decoded.
bool imageDimensions(const unsigned char* bytes, std::size_t size, std::uint32_t* width,
                     std::uint32_t* height) {
    // A PNG opens with an 8-byte signature, then the length and type of its IHDR chunk, 4 bytes
    // each. Width is therefore at 16 and height at 20, and 24 bytes cover both.
    if (size >= 24 && std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) == 0) {
        *width = bigEndian32(bytes + 16);
        *height = bigEndian32(bytes + 20);
        return true;
    }
    if (size >= 4 && bytes[0] == 0xFF && bytes[1] == 0xD8) {
        std::size_t at = 2;
        // The size fields of a frame header end at byte at + 8, which this bound keeps inside the
        // data. Testing size > 9 first stops the unsigned subtraction from wrapping.
        while (size > 9 && at < size - 9) {
            if (bytes[at] != 0xFF) {
                return false;
            }
            const unsigned marker = bytes[at + 1];
            // C0 to CF start a frame, except C4, C8 and CC. Marker, length and precision take five
            // bytes, then comes height, before width.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                marker != 0xCC) {
                *height = bigEndian16(bytes + at + 5);
                *width = bigEndian16(bytes + at + 7);
                return true;
            }
            // The length counts its own two bytes but not the marker: a length of 16 moves on by
            // 18. Even a length of 0 moves on by 2, so the loop ends.
            at += 2 + bigEndian16(bytes + at + 2);
        }
    }
    return false;
}

bool fail(std::string* err, int index, const char* reason) {
    if (err != nullptr) {
        *err = "image " + std::to_string(index) + " " + reason;
    }
    return false;
}

} // namespace

bool loadImage(tinygltf::Image* image, const int index, std::string* err, std::string* warn,
               int reqWidth, int reqHeight, const unsigned char* bytes, int size, void* user) {
    auto* loading = static_cast<ImageLoading*>(user);
    if (image->bufferView >= 0) {
        // tinygltf has checked the view's and buffer's indices, not the range.
        const auto& views = loading->model->bufferViews;
        const auto& buffers = loading->model->buffers;
        if (std::size_t(image->bufferView) >= views.size()) {
            return fail(err, index, "names a buffer view that does not exist");
        }
        const tinygltf::BufferView& view = views[std::size_t(image->bufferView)];
        if (view.buffer < 0 || std::size_t(view.buffer) >= buffers.size()) {
            return fail(err, index, "names a buffer that does not exist");
        }
        const std::vector<unsigned char>& data = buffers[std::size_t(view.buffer)].data;
        // The pointer sum is formed only after rangeFits has accepted the range. The other two
        // tests make sure that the bytes handed over are exactly the range just checked.
        if (!rangeFits(view.byteOffset, view.byteLength, data.size()) ||
            std::size_t(size) != view.byteLength || bytes != data.data() + view.byteOffset) {
            return fail(err, index, "reaches past its buffer");
        }
    }
    if (bytes == nullptr || size <= 0) {
        return fail(err, index, "is empty");
    }
    std::uint32_t width = 0, height = 0;
    if (!imageDimensions(bytes, std::size_t(size), &width, &height)) {
        return fail(err, index, "is neither PNG nor JPEG");
    }
    const auto cap = std::uint32_t(loading->maxDimension);
    if (width == 0 || height == 0 || width > cap || height > cap ||
        std::size_t(width) * height > loading->pixelsLeft) {
        return fail(err, index, "is larger than allowed");
    }
    // Charged before decoding and not given back if the decoder fails. At the default limits, one
    // 4096 x 4096 image takes a quarter of the budget.
    loading->pixelsLeft -= std::size_t(width) * height;
    // The last argument is the decoder's own user data, which has another type than ImageLoading,
    // so user must not be passed on.
    if (!tinygltf::LoadImageData(image, index, err, warn, reqWidth, reqHeight, bytes, size,
                                 nullptr)) {
        return false;
    }
    // The decoder reads the header its own way; hold it to what was checked.
    if (std::uint32_t(image->width) != width || std::uint32_t(image->height) != height) {
        image->image.clear();
        return fail(err, index, "does not match its header");
    }
    return true;
}

} // namespace scene3d::gltf
