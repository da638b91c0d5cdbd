/*
 * Turns the bytes of a GLB file into a scene graph and its animations. loadGltf reads the file and
 * passes it to parseGltf, which checks the container, lets tinygltf parse it with file access
 * refused and images vetted by loadImage, and runs a Builder over the finished model. Builder
 * walks the default scene depth first and caches the geometries, textures and materials it meets.
 * Skins and animations wait until the walk is over, because both look up built nodes by index.
 * Failures in Builder are thrown, and parseGltf turns them into an error string.
 */
#include "scene3d/loaders/gltf_loader.h"

#include "scene3d/loaders/glb_file_check.h"
#include "scene3d/loaders/gltf_accessors.h"
#include "scene3d/loaders/gltf_animations.h"
#include "scene3d/loaders/gltf_images.h"
#include "scene3d/materials/mesh_basic_material.h"
#include "scene3d/materials/mesh_standard_material.h"
#include "scene3d/objects/bone.h"
#include "scene3d/objects/line.h"
#include "scene3d/objects/line_segments.h"
#include "scene3d/objects/mesh.h"
#include "scene3d/objects/points.h"
#include "scene3d/objects/skinned_mesh.h"

#include <tiny_gltf.h>

#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace scene3d {
namespace {

using gltf::at;
using gltf::LoadFailure;

// Answers that no file exists, whatever the path, so a URI in the model cannot be used to probe
// the disk.
bool refuseExists(const std::string&, void*) {
    return false;
}
std::string keepPath(const std::string& path, void*) {
    return path;
}
bool refuseRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err != nullptr) {
        *err = "external file references are refused: " + path;
    }
    return false;
}
bool refuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err != nullptr) {
        *err = "writing is not supported";
    }
    return false;
}

// Builds one scene from one model and is good for a single build() call: the parent marks, budgets
// and caches carry over, so a second call would find the scene's nodes already parented. It keeps
// references to the model and the limits, which must outlive it.
class Builder {
public:
    Builder(const tinygltf::Model& model, const GLTFLoader::Limits& limits)
        : _model(model), _limits(limits), _accessors(model, limits.maxVertices, limits.maxValues),
          _texturePixelsLeft(limits.maxImagePixels), _parented(model.nodes.size(), false) {}

    GLTF build() {
        auto root = std::make_unique<Group>();
        // A negative defaultScene means that the file names none, and the first scene is taken.
        int sceneIndex = _model.defaultScene >= 0 ? _model.defaultScene : 0;
        if (_model.scenes.empty()) {
            throw LoadFailure("the model has no scene");
        }
        if (sceneIndex >= static_cast<int>(_model.scenes.size())) {
            throw LoadFailure("the default scene does not exist");
        }
        // The joints of all skins must be known before the first node is built, because buildNode
        // decides from this set whether a node becomes a Bone.
        for (const tinygltf::Skin& skin : _model.skins) {
            _joints.insert(skin.joints.begin(), skin.joints.end());
        }
        root->name = _model.scenes[static_cast<std::size_t>(sceneIndex)].name;
        for (int node : _model.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            root->add(buildNode(node, 0));
        }
        bindSkins();
        GLTF result;
        // Runs while root still owns the tree, since trackNodeName searches it and may rename
        // nodes. Only afterwards does root move into the result.
        result.animations = gltf::readAnimations(
            _model, _accessors, [&](int node) { return trackNodeName(*root, node); });
        result.scene = std::move(root);
        return result;
    }

private:
    // Binds every skinned primitive to its skin's skeleton: one per skin, its
    // bones the joint nodes, bind matrix identity (the skin lives in the bones' space).
    void bindSkins() {
        std::map<int, std::shared_ptr<Skeleton>> skeletons;
        for (const auto& [mesh, skinIndex] : _skinned) {
            const tinygltf::Skin& skin = at(_model.skins, skinIndex, "skin");
            // The lookup adds a null entry the first time a skin is met. Null therefore means "not
            // built yet", and assigning through the reference fills the map for the next primitive
            // with this skin.
            auto& skeleton = skeletons[skinIndex];
            if (!skeleton) {
                if (skin.joints.empty() ||
                    static_cast<int>(skin.joints.size()) > _limits.maxJoints) {
                    throw LoadFailure("skin " + std::to_string(skinIndex) +
                                      " has no joints or more than allowed");
                }
                std::vector<Bone*> bones;
                for (int joint : skin.joints) {
                    // A joint that exists in the model but lies outside the default scene was
                    // never built, so it is missing here.
                    auto it = _built.find(joint);
                    if (it == _built.end()) {
                        throw LoadFailure("a joint of skin " + std::to_string(skinIndex) +
                                          " is not in the scene");
                    }
                    // The cast holds because buildNode makes a Bone for every index in _joints,
                    // even when that node also carries a mesh.
                    bones.push_back(static_cast<Bone*>(it->second));
                }
                // Identity is what glTF prescribes when a skin has no inverse bind matrices, so
                // these stay as they are in that case.
                std::vector<glm::mat4> inverses(bones.size(), glm::mat4(1.0f));
                if (skin.inverseBindMatrices >= 0) {
                    int count = 0;
                    const std::vector<float> m =
                        _accessors.floats(skin.inverseBindMatrices, 16, &count);
                    // The loop below takes 16 floats per bone, so bone 2 starts at float 32. An
                    // equal count keeps those reads inside the array.
                    if (count != static_cast<int>(bones.size())) {
                        throw LoadFailure("skin " + std::to_string(skinIndex) +
                                          " has the wrong number of inverse bind matrices");
                    }
                    for (std::size_t i = 0; i < inverses.size(); ++i) {
                        inverses[i] = glm::make_mat4(m.data() + i * 16); // column-major, as glTF
                    }
                }
                skeleton = std::make_shared<Skeleton>(std::move(bones), std::move(inverses));
            }
            // A mesh gets into _skinned only if its geometry has skinIndex, so the attribute is
            // there. Its values are positions in the skin's joint list, not node numbers: with 3
            // bones, 2 passes and 3 is refused. The check is per mesh, as one geometry may be used
            // with different skins.
            const BufferAttribute* joints = mesh->geometry->attribute("skinIndex");
            for (float joint : joints->array) {
                if (joint >= static_cast<float>(skeleton->bones.size())) {
                    throw LoadFailure("a vertex names a joint its skin does not have");
                }
            }
            mesh->bind(skeleton, glm::mat4(1.0f));
        }
    }

    // The name a track uses for node `index`: its own when no other object in
    // the tree has it, else a new unique one given to the node.
    std::optional<std::string> trackNodeName(Object3D& root, int index) {
        auto it = _built.find(index);
        // Animations may target nodes outside the default scene; these have no object and so no
        // name.
        if (it == _built.end()) {
            return std::nullopt;
        }
        Object3D& node = *it->second;
        // Counted once, at the first call, when the tree is complete. After that the renaming
        // below has to keep the counts right.
        if (_nameCounts.empty()) {
            root.traverse([&](Object3D& object) { ++_nameCounts[object.name]; });
        }
        if (!node.name.empty() && _nameCounts[node.name] == 1) {
            return node.name;
        }
        // With two nodes named "arm", the first one asked for becomes "arm_1" and the count of
        // "arm" falls to 1, so the second keeps its name. An unnamed node 7 starts from "node_7".
        // The new name gets a count of 1, so asking again for the same node returns the same name.
        const std::string base = node.name.empty() ? "node_" + std::to_string(index) : node.name;
        std::string unique = base;
        for (int n = 1; _nameCounts.count(unique) != 0; ++n) {
            unique = base + "_" + std::to_string(n);
        }
        --_nameCounts[node.name];
        node.name = unique;
        _nameCounts[unique] = 1;
        return unique;
    }

    void claimObjects(std::size_t count) {
        // Compared before subtracting, so the unsigned budget cannot wrap. Callers claim before
        // they create the objects.
        if (count > _objectsLeft) {
            throw LoadFailure("the scene has more objects than allowed");
        }
        _objectsLeft -= count;
    }

    // Builds a node and, by recursion, everything below it. Nodes listed by the scene have depth
    // 0, so with the default limit of 64 a node at depth 64 is still built and one at 65 throws.
    // That also bounds the use of the call stack.
    std::unique_ptr<Object3D> buildNode(int index, int depth) {
        if (depth > _limits.maxNodeDepth) {
            throw LoadFailure("the node tree is too deep");
        }
        const tinygltf::Node& node = at(_model.nodes, index, "node");
        // A node with two parents (a cycle has one too) would be built once per
        // path to it: a few bytes of file could name 2^64 objects.
        if (_parented[static_cast<std::size_t>(index)]) {
            throw LoadFailure("node " + std::to_string(index) + " has more than one parent");
        }
        // Marked before the children are visited, so a child list that leads back here meets the
        // mark instead of recursing again.
        _parented[static_cast<std::size_t>(index)] = true;
        const bool joint = _joints.count(index) != 0;
        // A skin takes effect only together with a mesh; on a node without one it is ignored, and
        // -1 stands for no skin from here on.
        const int skin = node.skin >= 0 && node.mesh >= 0 ? node.skin : -1;
        if (skin >= 0) {
            at(_model.skins, skin, "skin");
        }
        const tinygltf::Mesh* mesh =
            node.mesh >= 0 ? &at(_model.meshes, node.mesh, "mesh") : nullptr;
        // One object for the node, plus one per primitive when they hang below it.
        const bool onePrimitive = mesh != nullptr && mesh->primitives.size() == 1 && !joint;
        // A mesh of 3 primitives costs 4 objects, and a mesh of one primitive costs 1, because the
        // node itself becomes that object. On a joint the latter costs 2, since the node has to be
        // a Bone.
        claimObjects(1 + (mesh != nullptr && !onePrimitive ? mesh->primitives.size() : 0));
        std::unique_ptr<Object3D> object;
        if (mesh != nullptr) {
            if (onePrimitive) {
                object = buildPrimitive(node.mesh, 0, skin);
            } else {
                // A joint stays a bone; its primitives hang below it.
                std::unique_ptr<Object3D> holder;
                if (joint) {
                    holder = std::make_unique<Bone>();
                } else {
                    holder = std::make_unique<Group>();
                }
                for (std::size_t p = 0; p < mesh->primitives.size(); ++p) {
                    auto part = buildPrimitive(node.mesh, static_cast<int>(p), skin);
                    // Parts of one mesh share a name, and may share it with the node too. This is
                    // one reason why trackNodeName counts names before it relies on them.
                    part->name = mesh->name.empty() ? node.name : mesh->name;
                    holder->add(std::move(part));
                }
                object = std::move(holder);
            }
        } else if (joint) {
            object = std::make_unique<Bone>();
        } else {
            object = std::make_unique<Group>();
        }
        // A borrowed pointer. The object stays at its address when its unique_ptr moves to the
        // parent, so the entry is valid as long as the tree lives.
        _built.emplace(index, object.get());
        object->name = node.name;
        // A full matrix takes precedence, and translation, rotation and scale are then not read.
        // Both glTF and glm store matrices by column, so the 16 numbers are copied in order.
        if (node.matrix.size() == 16) {
            glm::mat4 m;
            for (int i = 0; i < 16; ++i) {
                glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
            }
            object->applyMatrix(m);
        } else {
            if (node.translation.size() == 3) {
                object->position = {node.translation[0], node.translation[1], node.translation[2]};
            }
            if (node.rotation.size() == 4) {
                // glTF stores x, y, z, w, while this constructor takes w first. The identity [0,
                // 0, 0, 1] thus becomes quat(1, 0, 0, 0).
                object->setQuaternion(glm::quat(
                    static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                    static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
            }
            if (node.scale.size() == 3) {
                object->scale = {node.scale[0], node.scale[1], node.scale[2]};
            }
        }
        for (int child : node.children) {
            object->add(buildNode(child, depth + 1));
        }
        return object;
    }

    std::shared_ptr<BufferGeometry> geometry(int meshIndex, int primitiveIndex) {
        const auto key = std::make_pair(meshIndex, primitiveIndex);
        // Nodes that use the same mesh share one geometry per primitive, so its accessors are read
        // once and count once against the value budget. The indices are used unchecked below:
        // buildNode has already looked up the mesh and passes only primitives it has.
        if (auto it = _geometries.find(key); it != _geometries.end()) {
            return it->second;
        }
        const tinygltf::Primitive& primitive =
            _model.meshes[static_cast<std::size_t>(meshIndex)]
                .primitives[static_cast<std::size_t>(primitiveIndex)];
        auto positionIt = primitive.attributes.find("POSITION");
        if (positionIt == primitive.attributes.end()) {
            throw LoadFailure("a primitive has no positions");
        }
        auto result = std::make_shared<BufferGeometry>();
        // The positions are read first because their count is the measure for every other
        // attribute and is handed to the index reader.
        int vertexCount = 0;
        result->setAttribute(
            "position", BufferAttribute(_accessors.floats(positionIt->second, 3, &vertexCount), 3));
        // Copies an attribute if the primitive has it and leaves it out silently if not. One that
        // is present must match the positions: 24 positions with 20 normals throws.
        auto optional = [&](const char* gltfName, const char* name, int components) {
            auto it = primitive.attributes.find(gltfName);
            if (it == primitive.attributes.end()) {
                return;
            }
            int count = 0;
            auto data = _accessors.floats(it->second, components, &count);
            if (count != vertexCount) {
                throw LoadFailure(std::string(gltfName) + " does not match the positions");
            }
            result->setAttribute(name, BufferAttribute(std::move(data), components));
        };
        optional("NORMAL", "normal", 3);
        optional("TEXCOORD_0", "uv", 2);
        optional("WEIGHTS_0", "skinWeight", 4);
        if (auto it = primitive.attributes.find("JOINTS_0"); it != primitive.attributes.end()) {
            int count = 0;
            // Read apart from the others because floats() takes an extra flag here. Whether the
            // joint numbers exist is checked later in bindSkins, since a geometry does not know
            // its skin.
            auto data = _accessors.floats(it->second, 4, &count, true);
            if (count != vertexCount) {
                throw LoadFailure("JOINTS_0 does not match the positions");
            }
            result->setAttribute("skinIndex", BufferAttribute(std::move(data), 4));
        }
        if (auto it = primitive.attributes.find("COLOR_0"); it != primitive.attributes.end()) {
            const auto& accessor = at(_model.accessors, it->second, "accessor");
            // Colours come with or without alpha, so the accessor's type decides the width.
            // Anything but VEC4 is requested as three components.
            optional("COLOR_0", "color", accessor.type == TINYGLTF_TYPE_VEC4 ? 4 : 3);
        }
        if (primitive.indices >= 0) {
            result->setIndex(_accessors.indices(primitive.indices, vertexCount));
        }
        // Has to follow setIndex, because the index decides which vertices form a triangle. A mode
        // of -1 counts as triangles, as it does in buildPrimitive; points and lines are left
        // without normals.
        if (!result->hasAttribute("normal") &&
            (primitive.mode == TINYGLTF_MODE_TRIANGLES || primitive.mode == -1)) {
            result->computeVertexNormals();
        }
        _geometries.emplace(key, result);
        return result;
    }

    std::shared_ptr<Texture> texture(int textureIndex, ColorSpace colorSpace) {
        // A negative index marks a material slot without a texture.
        if (textureIndex < 0) {
            return nullptr;
        }
        // Colour space is part of the key because it is fixed when the texture is made. Texture 3
        // used both as colour and as data gives two objects, and is charged to the pixel budget
        // twice.
        const auto key = std::make_pair(textureIndex, static_cast<int>(colorSpace));
        if (auto it = _textures.find(key); it != _textures.end()) {
            return it->second;
        }
        const tinygltf::Texture& source = at(_model.textures, textureIndex, "texture");
        const tinygltf::Image& image = at(_model.images, source.source, "image");
        // The copy below takes one byte per channel and one to four channels, so 16-bit images and
        // other layouts are refused.
        if (image.width <= 0 || image.height <= 0 || image.bits != 8 || image.component < 1 ||
            image.component > 4) {
            throw LoadFailure("texture " + std::to_string(textureIndex) +
                              " has unsupported pixels");
        }
        const std::size_t pixels =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        // Dividing the size avoids a product that could overflow. A 2 x 2 RGB image needs 12
        // bytes: with 11, 11 / 3 gives 3, less than its 4 pixels, and it is refused.
        if (image.image.size() / static_cast<std::size_t>(image.component) < pixels) {
            throw LoadFailure("texture " + std::to_string(textureIndex) + " is truncated");
        }
        // Separate from the budget in loadImage, which counts each image once. Several textures
        // can name one image, and each makes its own copy of 4 bytes per pixel: the default
        // 67,108,864 pixels come to 256 MiB.
        if (pixels > _texturePixelsLeft) {
            throw LoadFailure("texture " + std::to_string(textureIndex) +
                              " goes past the model's pixel budget");
        }
        _texturePixelsLeft -= pixels;
        std::vector<std::uint8_t> rgba(pixels * 4);
        for (std::size_t i = 0; i < pixels; ++i) {
            const unsigned char* p =
                image.image.data() + i * static_cast<std::size_t>(image.component);
            // One or two channels mean grey, the second being alpha. The pixel (200, 128) becomes
            // (200, 200, 200, 128), while a lone 200 becomes (200, 200, 200, 255).
            const bool grey = image.component < 3;
            rgba[i * 4] = p[0];
            rgba[i * 4 + 1] = grey ? p[0] : p[1];
            rgba[i * 4 + 2] = grey ? p[0] : p[2];
            rgba[i * 4 + 3] = image.component == 4 ? p[3] : image.component == 2 ? p[1] : 255;
        }
        auto result = Texture::fromRgba(image.width, image.height, std::move(rgba), colorSpace);
        // In glTF, texture coordinates start at the top left of the image, so the rows keep the
        // order in which they were decoded.
        result->flipY = false;
        if (source.sampler >= 0) {
            const tinygltf::Sampler& sampler = at(_model.samplers, source.sampler, "sampler");
            // An unknown or unset mode ends up as Repeat, the default in glTF.
            auto wrap = [](int mode) {
                return mode == TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE     ? Wrapping::ClampToEdge
                       : mode == TINYGLTF_TEXTURE_WRAP_MIRRORED_REPEAT ? Wrapping::MirroredRepeat
                                                                       : Wrapping::Repeat;
            };
            result->wrapS = wrap(sampler.wrapS);
            result->wrapT = wrap(sampler.wrapT);
            // Only the filters named here are carried over. With others, such as the mipmapped
            // minification modes, the texture keeps the filter it was created with.
            if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) {
                result->magFilter = TextureFilter::Nearest;
            }
            if (sampler.minFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) {
                result->minFilter = TextureFilter::Nearest;
            } else if (sampler.minFilter == TINYGLTF_TEXTURE_FILTER_LINEAR) {
                result->minFilter = TextureFilter::Linear;
            }
        } else {
            // A texture without a sampler repeats in both directions under glTF, so this is set
            // explicitly.
            result->wrapS = result->wrapT = Wrapping::Repeat;
        }
        _textures.emplace(key, result);
        return result;
    }

    std::shared_ptr<Material> material(int index) {
        if (auto it = _materials.find(index); it != _materials.end()) {
            return it->second;
        }
        std::shared_ptr<Material> result;
        // A primitive without a material has a negative index. Such primitives share one default
        // material, cached under that index like the others.
        if (index < 0) {
            result = std::make_shared<MeshStandardMaterial>();
        } else {
            const tinygltf::Material& source = at(_model.materials, index, "material");
            const auto& pbr = source.pbrMetallicRoughness;
            // A factor that does not have four numbers counts as opaque white, which leaves the
            // texture's colours unchanged.
            const glm::vec4 base(pbr.baseColorFactor.size() == 4
                                     ? glm::vec4(pbr.baseColorFactor[0], pbr.baseColorFactor[1],
                                                 pbr.baseColorFactor[2], pbr.baseColorFactor[3])
                                     : glm::vec4(1.0f));
            // The unlit variant uses only the base colour and its texture. Factors are linear
            // numbers in glTF, hence Color::linear, whereas base colour and emissive textures hold
            // sRGB.
            if (source.extensions.count("KHR_materials_unlit") != 0) {
                auto unlit = std::make_shared<MeshBasicMaterial>();
                unlit->color = Color::linear(base.r, base.g, base.b);
                unlit->map = texture(pbr.baseColorTexture.index, ColorSpace::SRGB);
                result = unlit;
            } else {
                auto standard = std::make_shared<MeshStandardMaterial>();
                standard->color = Color::linear(base.r, base.g, base.b);
                standard->metalness = static_cast<float>(pbr.metallicFactor);
                standard->roughness = static_cast<float>(pbr.roughnessFactor);
                standard->map = texture(pbr.baseColorTexture.index, ColorSpace::SRGB);
                // Metalness, roughness, normals and occlusion are measurements, not colours. Read
                // as sRGB, their middle values would be shifted, so they are marked Linear.
                standard->metalnessRoughnessMap =
                    texture(pbr.metallicRoughnessTexture.index, ColorSpace::Linear);
                standard->normalMap = texture(source.normalTexture.index, ColorSpace::Linear);
                standard->normalScale = glm::vec2(static_cast<float>(source.normalTexture.scale));
                standard->aoMap = texture(source.occlusionTexture.index, ColorSpace::Linear);
                standard->aoMapIntensity = static_cast<float>(source.occlusionTexture.strength);
                standard->emissiveMap = texture(source.emissiveTexture.index, ColorSpace::SRGB);
                if (source.emissiveFactor.size() == 3) {
                    standard->emissive =
                        Color::linear(static_cast<float>(source.emissiveFactor[0]),
                                      static_cast<float>(source.emissiveFactor[1]),
                                      static_cast<float>(source.emissiveFactor[2]));
                }
                result = standard;
            }
            result->name = source.name;
            result->opacity = base.a;
            result->side = source.doubleSided ? Side::Double : Side::Front;
            // Blended surfaces do not write depth, so they do not hide what is drawn behind them
            // later. MASK keeps depth writing and cuts pixels by alpha instead. Other modes keep
            // the material's defaults, though opacity has already taken the base alpha.
            if (source.alphaMode == "BLEND") {
                result->transparent = true;
                result->depthWrite = false;
            } else if (source.alphaMode == "MASK") {
                result->alphaTest = static_cast<float>(source.alphaCutoff);
            }
        }
        _materials.emplace(index, result);
        return result;
    }

    std::unique_ptr<Object3D> buildPrimitive(int meshIndex, int primitiveIndex, int skin) {
        const tinygltf::Primitive& primitive =
            _model.meshes[static_cast<std::size_t>(meshIndex)]
                .primitives[static_cast<std::size_t>(primitiveIndex)];
        auto g = geometry(meshIndex, primitiveIndex);
        auto m = material(primitive.material);
        if (primitive.attributes.count("COLOR_0") != 0) {
            m = m->clone(); // vertex colours are a per-primitive choice; keep the shared material
                            // untouched
            m->vertexColors = true;
        }
        // A skin alone is not enough: without both joint indices and weights the primitive becomes
        // a plain Mesh. Points and lines ignore the skin altogether.
        const bool skinned =
            skin >= 0 && g->hasAttribute("skinIndex") && g->hasAttribute("skinWeight");
        switch (primitive.mode) {
        case -1:
        case TINYGLTF_MODE_TRIANGLES:
            if (skinned) {
                auto mesh = std::make_unique<SkinnedMesh>(g, m);
                // Only noted here, since the skin's joints may be nodes the walk has not reached
                // yet. bindSkins goes through the list once the tree is complete.
                _skinned.emplace_back(mesh.get(), skin);
                return mesh;
            }
            return std::make_unique<Mesh>(g, m);
        case TINYGLTF_MODE_POINTS:
            return std::make_unique<Points>(g, m);
        case TINYGLTF_MODE_LINE:
            return std::make_unique<LineSegments>(g, m);
        case TINYGLTF_MODE_LINE_STRIP:
            return std::make_unique<Line>(g, m);
        // Line loops, triangle strips and triangle fans end up here and fail the whole load.
        default:
            throw LoadFailure("primitive mode " + std::to_string(primitive.mode) +
                              " is not supported");
        }
    }

    const tinygltf::Model& _model;
    const GLTFLoader::Limits& _limits;
    gltf::Accessors _accessors;
    // Members are initialised in the order of declaration, so _limits has to stay above this one.
    std::size_t _objectsLeft = _limits.maxObjects;
    std::size_t _texturePixelsLeft;
    std::vector<bool> _parented;
    std::set<int> _joints;
    // Holds only nodes reached from the default scene. The tree owns the objects, here and in
    // _skinned.
    std::unordered_map<int, Object3D*> _built;
    std::vector<std::pair<SkinnedMesh*, int>> _skinned;
    // Number of objects per name; stays empty until the first animated node is looked up.
    std::map<std::string, int> _nameCounts;
    std::map<std::pair<int, int>, std::shared_ptr<BufferGeometry>> _geometries;
    std::map<std::pair<int, int>, std::shared_ptr<Texture>> _textures;
    std::map<int, std::shared_ptr<Material>> _materials;
};

void setError(std::string* error, const std::string& message) {
    if (error != nullptr) {
        *error = message;
    }
}

} // namespace

std::unique_ptr<Group> GLTFLoader::parse(const std::uint8_t* data, std::size_t size,
                                         std::string* error) const {
    // Animations are read and checked here too, then dropped, so a faulty animation makes this
    // call fail as well.
    std::optional<GLTF> model = parseGltf(data, size, error);
    return model ? std::move(model->scene) : nullptr;
}

std::unique_ptr<Group> GLTFLoader::load(const std::string& path, std::string* error) const {
    std::optional<GLTF> model = loadGltf(path, error);
    return model ? std::move(model->scene) : nullptr;
}

std::optional<GLTF> GLTFLoader::parseGltf(const std::uint8_t* data, std::size_t size,
                                          std::string* error) const {
    // A GLB starts with a 12-byte header and the 8-byte header of its first chunk, so anything
    // under 20 bytes cannot be one.
    if (data == nullptr || size < 20) {
        setError(error, "not a GLB file");
        return std::nullopt;
    }
    if (size > _limits.maxFileBytes) {
        setError(error, "the model file is larger than allowed");
        return std::nullopt;
    }
    // An empty string means that the file passed. This runs ahead of tinygltf because a limit on
    // JSON depth is of use only before the JSON is parsed.
    if (std::string reason = gltf::checkGlbFile(data, size, _limits.maxJsonDepth);
        !reason.empty()) {
        setError(error, reason);
        return std::nullopt;
    }
    tinygltf::TinyGLTF parser;
    parser.SetFsCallbacks({&refuseExists, &keepPath, &refuseRead, &refuseWrite, nullptr});
    tinygltf::Model model;
    // Points to the model that tinygltf is about to fill, so loadImage sees its buffers during the
    // load. Both objects have to live until LoadBinaryFromMemory returns.
    gltf::ImageLoading imageLoading{&model, _limits.maxImageDimension, _limits.maxImagePixels};
    parser.SetImageLoader(&gltf::loadImage, &imageLoading);
    std::string err, warn;
    try {
        if (!parser.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size),
                                         "")) {
            setError(error, err.empty() ? "the model cannot be read" : err);
            return std::nullopt;
        }
        Builder builder(model, _limits);
        return builder.build();
    } catch (const LoadFailure& failure) {
        setError(error, failure.what());
    } catch (const std::exception& failure) {
        setError(error, std::string("the model cannot be read: ") + failure.what());
    }
    return std::nullopt;
}

std::optional<GLTF> GLTFLoader::loadGltf(const std::string& path, std::string* error) const {
    // Opened at the end, so that tellg gives the length; seekg then goes back to the start for the
    // read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        setError(error, "cannot open " + path);
        return std::nullopt;
    }
    const auto length = static_cast<std::size_t>(file.tellg());
    // Refused before the vector is sized, so an oversized file costs no memory. If tellg fails,
    // its -1 turns into a huge size_t, which the default limit refuses too.
    if (length > _limits.maxFileBytes) {
        setError(error, "the model file is larger than allowed");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(length);
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    // A read that comes up short sets the stream's fail state, so a file that shrank after its
    // length was taken is refused rather than parsed with zeros at the end.
    if (!file) {
        setError(error, "cannot read " + path);
        return std::nullopt;
    }
    // An empty file gets this far and is turned away by the minimum size check in parseGltf.
    return parseGltf(bytes.data(), bytes.size(), error);
}

} // namespace scene3d
