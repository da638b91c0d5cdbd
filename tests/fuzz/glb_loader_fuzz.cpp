// The GLB loader on any bytes: a file either loads or is refused with a
// reason; it never crashes, hangs or reads outside its buffers (ASan). A
// loaded scene keeps the loader's promises: every index names a vertex and
// every attribute has a whole number of items.
#include "fuzz_support.h"

#include "scene3d/loaders/gltf_loader.h"
#include "scene3d/objects/drawable.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Caps smaller than the product's, so one input costs milliseconds and the
// fuzzer spends its time on the checks rather than on filling huge arrays.
scene3d::GLTFLoader::Limits fuzzLimits() {
    scene3d::GLTFLoader::Limits limits;
    limits.maxImageDimension = 256;
    limits.maxImagePixels = 4u * 256u * 256u;
    limits.maxVertices = 64u * 1024u;
    limits.maxValues = 1024u * 1024u;
    limits.maxObjects = 4096;
    return limits;
}

void checkGeometry(const scene3d::BufferGeometry& geometry) {
    using velmora::fuzz::require;
    const scene3d::BufferAttribute* position = geometry.attribute("position");
    require(position != nullptr);
    for (const auto& [name, attribute] : geometry.attributes()) {
        require(attribute.itemSize > 0 &&
                attribute.array.size() % std::size_t(attribute.itemSize) == 0);
    }
    if (geometry.index()) {
        for (const std::uint32_t index : *geometry.index()) {
            require(index < std::uint32_t(position->count()));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const scene3d::GLTFLoader loader(fuzzLimits());
    std::string error;
    std::optional<scene3d::GLTF> model = loader.parseGltf(data, size, &error);
    velmora::fuzz::require(model.has_value() != !error.empty());
    if (model) {
        velmora::fuzz::require(model->scene != nullptr);
        model->scene->updateMatrixWorld();
        model->scene->traverse([](scene3d::Object3D& object) {
            if (auto* drawable = dynamic_cast<scene3d::Drawable*>(&object)) {
                checkGeometry(*drawable->geometry);
            }
        });
    }
    return 0;
}
