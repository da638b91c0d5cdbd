#pragma once

#include "scene3d/math/euler.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace scene3d {

class Skeleton;

enum class ObjectType {
    Object3D,
    Group,
    Scene,
    Mesh,
    SkinnedMesh,
    Bone,
    Points,
    Line,
    LineSegments,
    PerspectiveCamera,
    OrthographicCamera,
    AmbientLight,
    HemisphereLight,
    DirectionalLight,
    PointLight,
    SpotLight,
};

using UserValue = std::variant<bool, double, std::string>;

// A node of the scene tree. A node is owned by its parent (children are held
// by unique_ptr); position, rotation and scale compose its local matrix, and
// the world matrix is refreshed by updateMatrixWorld (the renderer calls it on
// the scene before every frame).
class Object3D {
public:
    Object3D();
    virtual ~Object3D();
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    virtual ObjectType type() const { return ObjectType::Object3D; }
    // Meshes of either kind (a SkinnedMesh is a Mesh too).
    bool isMesh() const { return type() == ObjectType::Mesh || type() == ObjectType::SkinnedMesh; }
    // Process-unique, never reused.
    std::uint64_t id() const { return _id; }

    std::string name;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool visible = true;
    bool castShadow = false;
    bool receiveShadow = false;
    bool frustumCulled = true;
    bool matrixAutoUpdate = true;
    int renderOrder = 0;
    std::map<std::string, UserValue> userData;

    const Euler& rotation() const { return _rotation; }
    void setRotation(const Euler& rotation);
    void setRotation(float x, float y, float z) { setRotation(Euler{x, y, z, _rotation.order}); }
    void setRotationX(float angle) { setRotation(angle, _rotation.y, _rotation.z); }
    void setRotationY(float angle) { setRotation(_rotation.x, angle, _rotation.z); }
    void setRotationZ(float angle) { setRotation(_rotation.x, _rotation.y, angle); }
    const glm::quat& quaternion() const { return _quaternion; }
    void setQuaternion(const glm::quat& q);

    // Turns about a local axis (unit length) by `angle` radians.
    void rotateOnAxis(const glm::vec3& axis, float angle);
    void rotateOnWorldAxis(const glm::vec3& axis, float angle);
    void rotateX(float angle) { rotateOnAxis({1, 0, 0}, angle); }
    void rotateY(float angle) { rotateOnAxis({0, 1, 0}, angle); }
    void rotateZ(float angle) { rotateOnAxis({0, 0, 1}, angle); }
    void translateOnAxis(const glm::vec3& axis, float distance);
    // Turns the node so its front faces the world point: +z for plain nodes,
    // -z for cameras and lights (as three.js does).
    void lookAt(const glm::vec3& worldTarget);

    const glm::mat4& matrix() const { return _matrix; }
    // Sets position, rotation and scale from a TRS matrix.
    void applyMatrix(const glm::mat4& m);
    const glm::mat4& matrixWorld() const { return _matrixWorld; }
    void updateMatrix();
    virtual void updateMatrixWorld(bool force = false);
    void updateWorldMatrix(bool updateParents, bool updateChildren);

    // Takes ownership; the child leaves its old parent first. Returns the child.
    template <class T> T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        addChild(std::unique_ptr<Object3D>(std::move(child)));
        return raw;
    }
    // Hands the child back to the caller; null when it is not a child of this node.
    std::unique_ptr<Object3D> remove(Object3D* child);
    std::unique_ptr<Object3D> removeFromParent();
    // Moves a node that already lives in a tree under this one, keeping its world transform.
    Object3D* attach(Object3D* node);
    Object3D* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Object3D>>& children() const { return _children; }

    Object3D* getObjectByName(std::string_view name);
    const Object3D* getObjectByName(std::string_view name) const;
    Object3D* getObjectById(std::uint64_t id);
    void traverse(const std::function<void(Object3D&)>& visit);
    void traverse(const std::function<void(const Object3D&)>& visit) const;
    void traverseVisible(const std::function<void(Object3D&)>& visit);

    glm::vec3 getWorldPosition() const;
    glm::quat getWorldQuaternion() const;
    glm::vec3 getWorldScale() const;
    // The node's +z in world space (-z for cameras and lights).
    glm::vec3 getWorldDirection() const;
    glm::vec3 localToWorld(const glm::vec3& point) const;
    glm::vec3 worldToLocal(const glm::vec3& point) const;

    // A copy sharing geometry, materials and textures; children copied too when
    // `recursive`. A skinned mesh copied with its bones is bound to the copied
    // bones (a skeleton of its own), so the copy poses independently.
    std::unique_ptr<Object3D> clone(bool recursive = true) const;

protected:
    // What a recursive clone made of what: source node to its copy, source
    // skeleton to the copy's skeleton.
    struct CloneMap {
        std::unordered_map<const Object3D*, Object3D*> nodes;
        std::unordered_map<const Skeleton*, std::shared_ptr<Skeleton>> skeletons;
    };

    virtual bool facesNegativeZ() const { return false; }
    // A new node of the same type with this node's own fields (not its children).
    virtual std::unique_ptr<Object3D> cloneSelf() const;
    // Called on every node of a finished recursive copy, to point references
    // into the source tree at their copies.
    virtual void relinkClone(CloneMap& map) { (void)map; }
    void copyBaseFrom(const Object3D& source);

private:
    void addChild(std::unique_ptr<Object3D> child);
    std::unique_ptr<Object3D> cloneTree(bool recursive) const;
    static void mapClone(const Object3D& source, Object3D& copy, CloneMap& map);

    std::uint64_t _id;
    Euler _rotation;
    glm::quat _quaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 _matrix{1.0f};
    glm::mat4 _matrixWorld{1.0f};
    Object3D* _parent = nullptr;
    std::vector<std::unique_ptr<Object3D>> _children;
};

} // namespace scene3d
