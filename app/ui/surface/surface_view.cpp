/*
 * Shows 3D content in a Qt Quick item by rendering into a GL surface of the engine, reading each
 * frame back as an image and painting that as a texture. Entering a window or changing size leads
 * to ensureSurface(), which creates or resizes the surface through asynchronous channel calls.
 * Each window frame then runs onAfterAnimating(), renderFrame(), updatePaintNode() and, after the
 * swap, onFrameSwapped(). A _viewId of 0 means there is no surface, and _generation lets a late
 * reply notice that its surface was disposed meanwhile.
 */
#include "app/ui/surface/surface_view.h"

#include "app/platform/channel_client.h"
#include "app/platform/detached_task.h"
#include "engine/channel_names.h"
#include "engine/gl_surface_frames.h"
#include "engine/messenger.h"
#include "scene3d/renderers/web_gl_renderer.h"

#include <QCborMap>
#include <QDebug>
#include <QQuickWindow>
#include <QSGSimpleTextureNode>

#include <cmath>

namespace velmora {
namespace {

const QString& channel() {
    static const QString name = QString::fromLatin1(engine::channels::kGlSurface);
    return name;
}

// Buttons beyond the three named ones map to None, but their events are still delivered.
SurfacePointerEvent::Button buttonOf(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return SurfacePointerEvent::Button::Primary;
    case Qt::MiddleButton:
        return SurfacePointerEvent::Button::Middle;
    case Qt::RightButton:
        return SurfacePointerEvent::Button::Secondary;
    default:
        return SurfacePointerEvent::Button::None;
    }
}

} // namespace

SurfaceView::SurfaceView(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph would not call updatePaintNode(). Mouse buttons and touch
    // are also off by default for an item.
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    _clock.start();
    // A parent given here put the item in its window before this class's itemChange could see it.
    if (window() != nullptr) {
        attachToWindow(window());
    }
}

SurfaceView::~SurfaceView() {
    // Disconnects first, so the window's signals no longer reach the item while its surface is
    // released.
    for (const auto& connection : _windowConnections) {
        disconnect(connection);
    }
    disposeSurface();
}

void SurfaceView::setRunning(bool running) {
    if (_running == running) {
        return;
    }
    _running = running;
    // -1 means there is no previous frame, so the first frame of a new run gets a delta of 0
    // instead of the length of the pause.
    _lastFrameNs = -1;
    // The frames of a run are read back one frame late; the last one is shown after it ends.
    _flushPending = !running;
    scheduleFrame();
    Q_EMIT runningChanged();
}

void SurfaceView::setSamples(int samples) {
    // The sample count is sent when a surface is created, so a change does not affect one that
    // already exists.
    samples = std::clamp(samples, 0, 16);
    if (_samples != samples) {
        _samples = samples;
        Q_EMIT samplesChanged();
    }
}

void SurfaceView::setPixelRatio(qreal ratio) {
    if (!std::isfinite(ratio) || ratio <= 0.0) {
        ratio = 1.0;
    }
    if (!qFuzzyCompare(_pixelRatio, ratio)) {
        _pixelRatio = ratio;
        Q_EMIT pixelRatioChanged();
        // The surface size depends on the ratio: an item of 200 by 100 wants 200 by 100 pixels at
        // ratio 1 and 400 by 200 at ratio 2.
        ensureSurface();
    }
}

// The renderer takes this value when it is built, so set it before the surface is created.
void SurfaceView::setAlpha(bool alpha) {
    if (_alpha != alpha) {
        _alpha = alpha;
        Q_EMIT alphaChanged();
    }
}

// May be called before or after the renderer exists: an existing one is set up at once, otherwise
// createSurface() does it. The callback is kept, so it runs again for a renderer made later.
void SurfaceView::setSetupCallback(std::function<void(scene3d::WebGLRenderer&)> setup) {
    _setup = std::move(setup);
    if (_setup && _renderer) {
        withContext([this]() { _setup(*_renderer); });
    }
}

void SurfaceView::setFrameCallback(FrameCallback callback) {
    _frameCallback = std::move(callback);
}

// The callback runs once. It waits in _afterFrame until a frame is rendered, then in
// _afterFrameShown until the window has swapped. The requested frame makes sure this happens in a
// stopped view too.
void SurfaceView::addAfterFrameCallback(std::function<void()> callback) {
    if (callback) {
        _afterFrame.push_back(std::move(callback));
        requestFrame();
    }
}

void SurfaceView::setPointerHandler(PointerHandler handler) {
    _pointerHandler = std::move(handler);
}

void SurfaceView::setPreFrameHook(std::function<void()> hook) {
    _preFrameHook = std::move(hook);
}

scene3d::RendererStateAccess* SurfaceView::rendererState() {
    return _renderer.get();
}

void SurfaceView::requestFrame() {
    // The flag stays set until a frame is drawn, so a request made before the renderer exists is
    // not lost.
    _frameRequested = true;
    scheduleFrame();
}

void SurfaceView::scheduleFrame() {
    if (_window) {
        _window->update();
    }
}

// Returns false without running the work when there is no surface or its context cannot be made
// current, so callers must handle that case if the work has to happen.
bool SurfaceView::withContext(const std::function<void()>& work) {
    auto* frames = engine::GlSurfaceFrames::instance();
    if (_viewId == 0 || frames == nullptr || !frames->makeCurrent(_viewId)) {
        return false;
    }
    // The UI's own context comes back even when the work throws.
    struct Release {
        engine::GlSurfaceFrames* frames;
        ~Release() { frames->doneCurrent(); }
    } release{frames};
    work();
    return true;
}

QSize SurfaceView::wantedPixelSize() const {
    // Rounds to the nearest pixel and keeps at least one: a width of 100.4 at ratio 1.5 is 150.6
    // and becomes 151.
    return {std::max(1, static_cast<int>(std::lround(width() * _pixelRatio))),
            std::max(1, static_cast<int>(std::lround(height() * _pixelRatio)))};
}

void SurfaceView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    // The new window is null when the item leaves its scene, which makes attachToWindow() release
    // the surface.
    if (change == ItemSceneChange) {
        attachToWindow(value.window);
    }
}

// Drops the old window's connections before making new ones, so frames of a former window no
// longer drive this item. A surface that already exists is kept when the new window is not null.
void SurfaceView::attachToWindow(QQuickWindow* window) {
    for (const auto& connection : _windowConnections) {
        disconnect(connection);
    }
    _windowConnections.clear();
    _window = window;
    if (window == nullptr) {
        disposeSurface();
        return;
    }
    // afterAnimating comes on the GUI thread before the scene graph synchronises, so a direct
    // connection lets the image rendered here appear in the same window frame.
    _windowConnections.push_back(connect(window, &QQuickWindow::afterAnimating, this,
                                         &SurfaceView::onAfterAnimating, Qt::DirectConnection));
    // Emitted on the render thread when the scene graph renders threaded.
    _windowConnections.push_back(connect(window, &QQuickWindow::frameSwapped, this,
                                         &SurfaceView::onFrameSwapped, Qt::QueuedConnection));
    ensureSurface();
}

void SurfaceView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move without a change of size needs neither a new surface nor a repaint.
    if (newGeometry.size() != oldGeometry.size()) {
        ensureSurface();
        update();
    }
}

// Keeps at most one create or resize call under way. Sizes that arrive meanwhile are not queued; a
// successful reply calls this again and compares afresh. If the item grows to 300 and then 400
// pixels while the call for 300 is pending, the reply for 300 leads to one more call for 400.
void SurfaceView::ensureSurface() {
    if (!_window || width() <= 0 || height() <= 0) {
        return;
    }
    const QSize size = wantedPixelSize();
    if (_viewId == 0) {
        if (!_creating) {
            createSurface(size);
        }
    } else if (size != _surfaceSize && !_resizing) {
        resizeSurface(size);
    }
}

void SurfaceView::createSurface(QSize size) {
    _creating = true;
    // Remembered so that the reply can be matched with the surface it was asked for, since
    // disposeSurface() raises the counter.
    const int generation = _generation;
    QPointer<SurfaceView> self(this);
    QCborMap arguments;
    arguments.insert(QStringLiteral("width"), size.width());
    arguments.insert(QStringLiteral("height"), size.height());
    arguments.insert(QStringLiteral("samples"), _samples);
    // The lambda captures nothing and takes its state as parameters. Parameters are copied into
    // the coroutine's frame, whereas captures would die with the lambda object when this function
    // returns.
    auto task = [](QPointer<SurfaceView> self, int generation,
                   QCborMap arguments) -> QCoro::Task<void> {
        engine::MethodReply reply =
            co_await ChannelCall(channel(), QStringLiteral("create"), arguments);
        const qint64 id = reply.isSuccess()
                              ? reply.value().toMap().value(QStringLiteral("viewId")).toInteger()
                              : 0;
        // The item is gone or has given up on this surface. The engine has still made one, so it
        // must be disposed here, as no item holds its id. _creating is left alone because a newer
        // create may be running.
        if (!self || self->_generation != generation) {
            if (id != 0) {
                QCborMap dispose;
                dispose.insert(QStringLiteral("viewId"), id);
                engine::Messenger::instance().invokeMethod(channel(), QStringLiteral("dispose"),
                                                           dispose, [](engine::MethodReply) {});
            }
            co_return;
        }
        self->_creating = false;
        auto* frames = engine::GlSurfaceFrames::instance();
        if (!reply.isSuccess() || id == 0 || frames == nullptr) {
            const QString message = reply.isSuccess()
                                        ? QStringLiteral("The GL surface has no frame access")
                                        : reply.errorMessage();
            qWarning().noquote() << QStringLiteral("[SurfaceView] %1").arg(message);
            Q_EMIT self->surfaceFailed(message);
            co_return;
        }
        // Stored before the renderer is built, so disposeSurface() also releases the surface when
        // one of the steps below fails.
        self->_viewId = id;
        const QCborMap answer = reply.value().toMap();
        // The size is taken from the reply, so the drawing buffer matches the surface that was
        // made and not just the one asked for.
        self->_surfaceSize =
            QSize(static_cast<int>(answer.value(QStringLiteral("width")).toInteger()),
                  static_cast<int>(answer.value(QStringLiteral("height")).toInteger()));
        if (!frames->makeCurrent(id)) {
            Q_EMIT self->surfaceFailed(
                QStringLiteral("The GL surface context cannot be made current"));
            co_return;
        }
        try {
            self->_renderer =
                std::make_unique<scene3d::WebGLRenderer>(scene3d::RendererParameters{self->_alpha});
            self->_renderer->setDrawingBufferSize(self->_surfaceSize.width(),
                                                  self->_surfaceSize.height(),
                                                  static_cast<float>(self->_pixelRatio));
            self->_renderer->setOutputFramebuffer(frames->framebuffer(id));
            if (self->_setup) {
                self->_setup(*self->_renderer);
            }
        } catch (const std::exception& error) {
            // The renderer is destroyed while the context is still current, because it frees GL
            // objects. Only then is the context given up and the failure announced.
            self->_renderer.reset();
            frames->doneCurrent();
            Q_EMIT self->surfaceFailed(QString::fromUtf8(error.what()));
            co_return;
        }
        // The context is released before the signal, so that handlers of readyChanged do not run
        // inside it.
        frames->doneCurrent();
        Q_EMIT self->readyChanged();
        self->requestFrame();
        // Catches a change of size or pixel ratio that came while the surface was being created.
        self->ensureSurface();
    };
    detach(task(self, generation, arguments), "SurfaceView");
}

void SurfaceView::resizeSurface(QSize size) {
    _resizing = true;
    QCborMap arguments;
    arguments.insert(QStringLiteral("viewId"), _viewId);
    arguments.insert(QStringLiteral("width"), size.width());
    arguments.insert(QStringLiteral("height"), size.height());
    auto task = [](QPointer<SurfaceView> self, int generation,
                   QCborMap arguments) -> QCoro::Task<void> {
        engine::MethodReply reply =
            co_await ChannelCall(channel(), QStringLiteral("resize"), arguments);
        // After a dispose the reply is of no use, and _resizing has already been cleared there, so
        // nothing is touched.
        if (!self || self->_generation != generation) {
            co_return;
        }
        self->_resizing = false;
        if (!reply.isSuccess()) {
            qWarning().noquote()
                << QStringLiteral("[SurfaceView] resize failed: %1").arg(reply.errorMessage());
            co_return;
        }
        const QCborMap answer = reply.value().toMap();
        self->_surfaceSize =
            QSize(static_cast<int>(answer.value(QStringLiteral("width")).toInteger()),
                  static_cast<int>(answer.value(QStringLiteral("height")).toInteger()));
        auto* frames = engine::GlSurfaceFrames::instance();
        if (self->_renderer && frames != nullptr) {
            self->_renderer->setDrawingBufferSize(self->_surfaceSize.width(),
                                                  self->_surfaceSize.height(),
                                                  static_cast<float>(self->_pixelRatio));
            // The surface's framebuffer is made anew at the new size.
            self->_renderer->setOutputFramebuffer(frames->framebuffer(self->_viewId));
            // The renderer's cached state may still refer to the old framebuffer, so it is
            // forgotten before the next frame.
            self->withContext([&self]() { self->_renderer->resetState(); });
        }
        // A stopped view would otherwise keep showing the image of the old size, stretched to the
        // new rectangle.
        self->requestFrame();
        self->ensureSurface();
    };
    detach(task(QPointer<SurfaceView>(this), _generation, arguments), "SurfaceView");
}

void SurfaceView::disposeSurface() {
    // Raising the counter makes replies still under way stale, so the two flags can be cleared at
    // once and a new surface requested without waiting.
    ++_generation;
    _creating = false;
    _resizing = false;
    const bool wasReady = _renderer != nullptr;
    if (_renderer) {
        // The renderer frees its GL objects in the surface's context.
        if (!withContext([this]() { _renderer.reset(); })) {
            // If the context cannot be made current, the renderer object is destroyed all the
            // same.
            _renderer.reset();
        }
    }
    if (_viewId != 0) {
        QCborMap arguments;
        arguments.insert(QStringLiteral("viewId"), _viewId);
        engine::Messenger::instance().invokeMethod(channel(), QStringLiteral("dispose"), arguments,
                                                   [](engine::MethodReply) {});
        _viewId = 0;
    }
    _surfaceSize = QSize();
    // Announced last, when the id, size and renderer are cleared, and only if the view had been
    // ready.
    if (wasReady) {
        Q_EMIT readyChanged();
    }
}

void SurfaceView::onAfterAnimating() {
    // A window frame causes work here only during a run, for a requested frame, or to fetch the
    // last image of a run that has ended.
    if (!_renderer || !(_running || _frameRequested || _flushPending)) {
        return;
    }
    renderFrame();
}

void SurfaceView::renderFrame() {
    auto* frames = engine::GlSurfaceFrames::instance();
    if (frames == nullptr || !frames->makeCurrent(_viewId)) {
        return;
    }
    // False when there is only a flush left: the callbacks are skipped and the frame already drawn
    // is read back.
    const bool draw = _running || _frameRequested;
    QImage image;
    if (draw) {
        const qint64 now = _clock.nsecsElapsed();
        // Nanoseconds become seconds: frames 16,700,000 ns apart give a delta of 0.0167.
        const double delta = _lastFrameNs < 0 ? 0.0 : static_cast<double>(now - _lastFrameNs) / 1e9;
        _lastFrameNs = now;
        // Cleared before the callbacks run, so a frame requested from inside one of them stays
        // requested.
        _frameRequested = false;
        try {
            if (_preFrameHook) {
                _preFrameHook();
            }
            if (_frameCallback) {
                _frameCallback(delta);
            }
        } catch (const std::exception& error) {
            // A failing stage must not take the window's frame down with it.
            qWarning().noquote() << QStringLiteral("[SurfaceView] frame failed: %1")
                                        .arg(QString::fromUtf8(error.what()));
        }
        // While running, the read back runs one frame behind so it does not wait for the frame in
        // flight.
        image = _running ? frames->takeFrame(_viewId) : QImage();
        // When the delayed read has nothing to give, or the view is not running, the frame just
        // drawn is read at once.
        if (image.isNull()) {
            image = frames->takeFrameNow(_viewId);
        }
    } else {
        image = frames->takeFrameNow(_viewId);
    }
    _flushPending = false;
    frames->doneCurrent();
    // Without a new image the previous one stays on screen.
    if (!image.isNull()) {
        _image = image;
        _imageChanged = true;
        update();
    }
    ++_frameCount;
    // These callbacks wait for the swap, because this frame has been rendered but not yet
    // presented.
    for (auto& callback : _afterFrame) {
        _afterFrameShown.push_back(std::move(callback));
    }
    _afterFrame.clear();
    Q_EMIT frameRendered();
    if (_running) {
        // Asking for the next window frame from here keeps a run going; once _running is false the
        // chain ends.
        scheduleFrame();
    }
}

void SurfaceView::onFrameSwapped() {
    if (_afterFrameShown.empty()) {
        return;
    }
    // The list is moved out before the loop, so the callbacks are free to cause changes to the
    // member without disturbing the iteration.
    auto callbacks = std::move(_afterFrameShown);
    _afterFrameShown.clear();
    for (auto& callback : callbacks) {
        callback();
    }
}

// With the threaded render loop this runs on the render thread while the GUI thread is blocked,
// which is why _image and its flag can be used without a lock.
QSGNode* SurfaceView::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleTextureNode*>(old);
    if (_image.isNull()) {
        // The old node must be deleted here, since returning null only tells the scene graph that
        // there is nothing to paint.
        delete node;
        return nullptr;
    }
    if (node == nullptr) {
        node = new QSGSimpleTextureNode();
        // The node owns its texture, so setting a new one deletes the one before.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    // Uploads only a new image; repaints for other reasons reuse the texture.
    if (_imageChanged || node->texture() == nullptr) {
        const auto options =
            _alpha ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions();
        node->setTexture(window()->createTextureFromImage(_image, options));
        _imageChanged = false;
    }
    // The rectangle is in logical pixels: an image of 400 by 200 fills an item of 200 by 100 at
    // ratio 2.
    node->setRect(boundingRect());
    return node;
}

void SurfaceView::deliver(const SurfacePointerEvent& event) {
    if (_pointerHandler) {
        _pointerHandler(event);
    }
}

void SurfaceView::mousePressEvent(QMouseEvent* event) {
    // An accepted press makes this item the grabber, so the following moves and the release come
    // here too.
    event->accept();
    _mousePressed = true;
    deliver({SurfacePointerEvent::Kind::Down, event->position(), buttonOf(event->button()), 0,
             false, 0.0});
}

void SurfaceView::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Hover events are not turned on, so moves arrive while a button is held. No button changed,
    // hence None.
    deliver({SurfacePointerEvent::Kind::Move, event->position(), SurfacePointerEvent::Button::None,
             0, false, 0.0});
}

void SurfaceView::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Stays true while another button is down: releasing the right button with the left still held
    // leaves the press open, and losing the grab then still sends a cancel.
    _mousePressed = event->buttons() != Qt::NoButton;
    deliver({SurfacePointerEvent::Kind::Up, event->position(), buttonOf(event->button()), 0, false,
             0.0});
}

void SurfaceView::mouseUngrabEvent() {
    // A grab also ends after a normal release; only a press taken away is a cancel.
    if (!_mousePressed) {
        return;
    }
    _mousePressed = false;
    deliver({SurfacePointerEvent::Kind::Cancel, QPointF(), SurfacePointerEvent::Button::None, 0,
             false, 0.0});
}

void SurfaceView::wheelEvent(QWheelEvent* event) {
    event->accept();
    // One notch is 120; scrolling toward the user (down) is positive, as on the web.
    const double steps = -event->angleDelta().y() / 120.0;
    // An angle delta of -240 gives 2.0 steps, and one notch up gives -1.0.
    deliver({SurfacePointerEvent::Kind::Wheel, event->position(), SurfacePointerEvent::Button::None,
             0, false, steps});
}

void SurfaceView::touchEvent(QTouchEvent* event) {
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        // A cancel ends the whole touch sequence and not one finger, so it is sent once, with id 0
        // and isTouch set.
        deliver({SurfacePointerEvent::Kind::Cancel, QPointF(), SurfacePointerEvent::Button::None, 0,
                 true, 0.0});
        return;
    }
    for (const QEventPoint& point : event->points()) {
        SurfacePointerEvent::Kind kind = SurfacePointerEvent::Kind::Move;
        // The event lists resting fingers along with the one that changed, and those are skipped
        // so that they do not produce empty moves.
        if (point.state() == QEventPoint::Pressed)
            kind = SurfacePointerEvent::Kind::Down;
        else if (point.state() == QEventPoint::Released)
            kind = SurfacePointerEvent::Kind::Up;
        else if (point.state() == QEventPoint::Stationary)
            continue;
        // Ids are shifted by one because 0 belongs to the mouse: a touch point with id 0 is
        // delivered as 1.
        deliver({kind, point.position(), SurfacePointerEvent::Button::Primary, point.id() + 1, true,
                 0.0});
    }
}

} // namespace velmora
