#pragma once

#include <QColor>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

namespace scene3d {
struct MeshPhongMaterial;
class Texture;
} // namespace scene3d

namespace velmora {

// The GPU side of the wheel's face: one flat Phong material per option and the
// one painted texture they share. A build is numbered; only the build whose
// number is still current applies its picture. Replaced resources go to the
// retire hook, which releases them only after the renderer has drawn without
// them.
class WheelFaceResources {
public:
    using Retire = std::function<void(std::function<void()> release)>;

    static constexpr int kSmallSize = 1024;
    static constexpr int kLargeSize = 2048;

    explicit WheelFaceResources(Retire retire = {});
    ~WheelFaceResources();

    // 2048 on dense displays with at least 700 logical pixels on the short side.
    static int sizeFor(double devicePixelRatio, double shortestSide);

    int size() const { return _size; }
    bool sizeResolved() const { return _sizeResolved; }
    // Stores a new size; true when it was the first or a different one (rebuild).
    bool resolveSize(int size);

    // One material per colour (alpha dropped), flat colour until a face is applied.
    void prepareMaterials(const QList<QColor>& colors);
    std::shared_ptr<scene3d::MeshPhongMaterial> material(int index) const;
    int materialCount() const { return static_cast<int>(_materials.size()); }
    void invalidateTexture();
    const std::shared_ptr<scene3d::Texture>& texture() const { return _texture; }

    int generation() const { return _generation; }
    int beginBuild() { return ++_generation; }
    // Uploads the picture (top row first) to every material when `generation`
    // is still current; false when the build is stale or the picture empty.
    bool apply(int generation, const QImage& picture);
    // Drops a build in progress and hands everything to the retire hook.
    void close();

private:
    void retire(std::function<void()> release);

    Retire _retire;
    std::vector<std::shared_ptr<scene3d::MeshPhongMaterial>> _materials;
    std::shared_ptr<scene3d::Texture> _texture;
    int _generation = 0;
    int _size = kSmallSize;
    bool _sizeResolved = false;
};

} // namespace velmora
