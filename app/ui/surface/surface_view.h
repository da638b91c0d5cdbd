#pragma once

#include "app/ui/surface/surface_3d_view.h"
#include "app/ui/surface/surface_pointer_event.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

namespace scene3d {
class WebGLRenderer;
}

namespace velmora {

// A 3D view shown in the UI. Its GL surface lives in the shell's GL surface
// plugin (created, resized and disposed over the channel); each frame, driven
// by the window's frame swaps, the view makes the plugin's context current,
// runs the pre-frame hook and the frame callback (with the frame delta in
// seconds) in which the stage renders with renderer(), and shows the frame
// read back from the surface as a texture in the scene graph. The renderer
// never touches the UI toolkit's own GL context.
class SurfaceView : public QQuickItem, public Surface3dView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(bool running READ isRunning WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int samples READ samples WRITE setSamples NOTIFY samplesChanged)
    Q_PROPERTY(qreal pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY pixelRatioChanged)
    Q_PROPERTY(bool alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    Q_PROPERTY(int frameCount READ frameCount NOTIFY frameRendered)

public:
    using FrameCallback = std::function<void(double deltaSeconds)>;
    using PointerHandler = std::function<void(const SurfacePointerEvent&)>;

    explicit SurfaceView(QQuickItem* parent = nullptr);
    ~SurfaceView() override;

    bool isReady() const { return _renderer != nullptr; }
    bool isRunning() const { return _running; }
    void setRunning(bool running);
    int samples() const { return _samples; }
    // Takes effect when the surface is (re)created.
    void setSamples(int samples);
    qreal pixelRatio() const { return _pixelRatio; }
    void setPixelRatio(qreal ratio);
    bool alpha() const { return _alpha; }
    void setAlpha(bool alpha);
    int frameCount() const { return _frameCount; }

    // Null until the surface exists; valid inside the callbacks below.
    scene3d::WebGLRenderer* renderer() const { return _renderer.get(); }
    // Runs once when the surface and renderer exist, with the context current.
    void setSetupCallback(std::function<void(scene3d::WebGLRenderer&)> setup);
    // Every frame while running (or once after requestFrame), context current.
    void setFrameCallback(FrameCallback callback);
    // Runs once after the next frame has been shown on screen.
    void addAfterFrameCallback(std::function<void()> callback);
    void setPointerHandler(PointerHandler handler);
    // Draws one frame at the next window frame even when not running.
    Q_INVOKABLE void requestFrame();
    // Runs `work` with the view's context current (for loading or disposing GL resources).
    bool withContext(const std::function<void()>& work);
    // The latest frame shown (premultiplied RGBA).
    QImage latestFrame() const { return _image; }
    QSize surfacePixelSize() const { return _surfaceSize; }

    // Surface3dView
    scene3d::RendererStateAccess* rendererState() override;
    void setPreFrameHook(std::function<void()> hook) override;

Q_SIGNALS:
    void readyChanged();
    void runningChanged();
    void samplesChanged();
    void pixelRatioChanged();
    void alphaChanged();
    void frameRendered();
    void surfaceFailed(const QString& message);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;

private:
    QSize wantedPixelSize() const;
    void attachToWindow(QQuickWindow* window);
    void ensureSurface();
    void createSurface(QSize size);
    void resizeSurface(QSize size);
    void disposeSurface();
    void onAfterAnimating();
    void onFrameSwapped();
    void renderFrame();
    void deliver(const SurfacePointerEvent& event);
    void scheduleFrame();

    QPointer<QQuickWindow> _window;
    std::vector<QMetaObject::Connection> _windowConnections;
    std::unique_ptr<scene3d::WebGLRenderer> _renderer;
    qint64 _viewId = 0;
    // Bumped whenever the surface is dropped, so late channel replies are ignored.
    int _generation = 0;
    bool _creating = false;
    bool _resizing = false;
    QSize _surfaceSize;
    bool _running = false;
    bool _frameRequested = false;
    bool _flushPending = false;
    int _samples = 0;
    qreal _pixelRatio = 1.0;
    bool _alpha = false;
    int _frameCount = 0;
    QElapsedTimer _clock;
    qint64 _lastFrameNs = -1;
    QImage _image;
    bool _imageChanged = false;
    std::function<void(scene3d::WebGLRenderer&)> _setup;
    FrameCallback _frameCallback;
    std::function<void()> _preFrameHook;
    std::vector<std::function<void()>> _afterFrame;
    std::vector<std::function<void()>> _afterFrameShown;
    PointerHandler _pointerHandler;
    bool _mousePressed = false;
};

} // namespace velmora
