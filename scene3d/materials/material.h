#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace scene3d {

enum class MaterialType { MeshBasic, MeshLambert, MeshPhong, MeshStandard, Points, LineBasic };
enum class Side { Front, Back, Double };
enum class Blending { None, Normal, Additive };

// The flags every material kind shares. Each kind is one plain parameter
// struct on top of this; shared between meshes through std::shared_ptr.
struct Material {
    Material();
    virtual ~Material();
    virtual MaterialType type() const = 0;
    // A copy with its own identity, sharing textures.
    virtual std::shared_ptr<Material> clone() const = 0;

    std::uint64_t id() const { return _id; }

    std::string name;
    bool visible = true;
    bool transparent = false;
    float opacity = 1.0f;
    Blending blending = Blending::Normal;
    float alphaTest = 0.0f;
    bool depthTest = true;
    bool depthWrite = true;
    bool colorWrite = true;
    Side side = Side::Front;
    // Faces drawn into shadow maps; by default the opposite of `side`.
    std::optional<Side> shadowSide;
    bool toneMapped = true;
    bool fog = true;
    bool vertexColors = false;
    bool polygonOffset = false;
    float polygonOffsetFactor = 0.0f;
    float polygonOffsetUnits = 0.0f;

protected:
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

private:
    std::uint64_t _id;
};

template <class Derived> struct MaterialOf : Material {
    std::shared_ptr<Material> clone() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }
};

} // namespace scene3d
