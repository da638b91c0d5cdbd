#pragma once

#include "engine/gl_surface_frames.h"
#include "engine/plugin_registry.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class QOpenGLContext;
class QSurface;

namespace scene3d {
class EglContext;
class SurfaceFramebuffer;
} // namespace scene3d

namespace velmora::shell {

// The GL surface plugin's native half: one offscreen OpenGL ES 3 context
// (made when the first view is created) and one framebuffer with its read
// back per 3D view. The channel creates, resizes and disposes views; frames
// are drawn through engine::GlSurfaceFrames.
class GlSurfaceHost : public QObject, public engine::GlSurfaceFrames {
public:
    explicit GlSurfaceHost(engine::PluginRegistrar& registrar);
    ~GlSurfaceHost() override;

    static constexpr int kMaxDimension = 8192;

    bool makeCurrent(qint64 viewId) override;
    void doneCurrent() override;
    unsigned framebuffer(qint64 viewId) const override;
    QSize pixelSize(qint64 viewId) const override;
    QImage takeFrame(qint64 viewId) override;
    QImage takeFrameNow(qint64 viewId) override;

    int viewCount() const { return static_cast<int>(_views.size()); }

private:
    struct View;
    void handle(const engine::MethodCall& call, engine::ReplyHandler reply);
    bool ensureContext(QString* error);
    bool enter();
    scene3d::SurfaceFramebuffer* find(qint64 viewId) const;

    std::unique_ptr<scene3d::EglContext> _context;
    std::map<qint64, std::unique_ptr<View>> _views;
    qint64 _nextId = 1;
    QPointer<QOpenGLContext> _previousContext;
    QSurface* _previousSurface = nullptr;
    int _depth = 0;
};

} // namespace velmora::shell
