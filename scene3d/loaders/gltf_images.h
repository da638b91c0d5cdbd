#pragma once

// Private to the glTF loader: the image callback tinygltf calls while it
// reads a file, which checks every image before a byte of it is read.
#include <tiny_gltf.h>

#include <cstddef>
#include <string>

namespace scene3d::gltf {

// The callback's state. tinygltf fills `model`'s buffers and buffer views
// before it reaches the images, so the callback can check an image's view
// against its buffer itself (tinygltf hands over the view's offset and
// length unchecked). `pixelsLeft` caps the decoded pixels of all images.
struct ImageLoading {
    const tinygltf::Model* model = nullptr;
    int maxDimension = 0;
    std::size_t pixelsLeft = 0;
};

// tinygltf's LoadImageDataFunction with `user` an ImageLoading: refuses an
// image whose bytes lie outside its buffer, that is neither PNG nor JPEG, or
// whose header names a size over the caps; decodes the rest.
bool loadImage(tinygltf::Image* image, int index, std::string* err, std::string* warn, int reqWidth,
               int reqHeight, const unsigned char* bytes, int size, void* user);

} // namespace scene3d::gltf
