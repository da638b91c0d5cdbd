/*
 * Serves offscreen OpenGL ES views to the App: method calls create, resize and dispose
 * framebuffers, and the frame functions let a caller draw into one and read it back as a QImage.
 * All views share one context, made on the first create call. Work on a view runs between
 * makeCurrent() and doneCurrent(), which count their nesting in _depth; the outermost pair saves
 * and restores whichever Qt context was current. Frames can be taken only inside such a pair.
 */
#include "shell/plugins/gl_surface_host.h"

#include "engine/channel_names.h"
#include "scene3d/renderers/egl_context.h"
#include "scene3d/renderers/surface_framebuffer.h"

#include <QCborMap>
#include <QDebug>
#include <QOpenGLContext>

namespace velmora::shell {

// The framebuffer holds GL objects, so it should be destroyed with the context current. The image
// is the last frame read; it is null before the first one and again after a resize.
struct GlSurfaceHost::View {
    std::unique_ptr<scene3d::SurfaceFramebuffer> framebuffer;
    QImage image;
};

namespace {

engine::MethodReply badArguments(const QString& message) {
    return engine::MethodReply::error(QStringLiteral("bad_arguments"), message);
}

// Checks the 64-bit values before they are narrowed to int, so 4294967297 is refused instead of
// turning into 1. A missing argument arrives as -1 and fails here as well.
bool validSize(qint64 width, qint64 height) {
    return width >= 1 && height >= 1 && width <= GlSurfaceHost::kMaxDimension &&
           height <= GlSurfaceHost::kMaxDimension;
}

// Reports what the framebuffer itself holds, not what the caller asked for.
QCborMap describe(qint64 id, const scene3d::SurfaceFramebuffer& framebuffer) {
    QCborMap map;
    map.insert(QStringLiteral("viewId"), id);
    map.insert(QStringLiteral("width"), framebuffer.width());
    map.insert(QStringLiteral("height"), framebuffer.height());
    map.insert(QStringLiteral("samples"), framebuffer.samples());
    return map;
}

} // namespace

// No GL work happens here, so a program that never creates a view never makes the context.
GlSurfaceHost::GlSurfaceHost(engine::PluginRegistrar& registrar) {
    registrar.messenger().setMethodHandler(
        QString::fromLatin1(engine::channels::kGlSurface),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            handle(call, std::move(reply));
        },
        this);
    engine::GlSurfaceFrames::setInstance(this);
}

// The framebuffers go first, while their context is current, and the context goes last. The second
// clear() matters when the context could not be entered: the views are then dropped without it.
GlSurfaceHost::~GlSurfaceHost() {
    if (_context && enter()) {
        _views.clear();
        doneCurrent();
    }
    _views.clear();
    _context.reset();
}

// Writes to error only on failure. _context stays null in that case, so the next create call tries
// again.
bool GlSurfaceHost::ensureContext(QString* error) {
    if (_context) {
        return true;
    }
    std::string reason;
    _context = scene3d::EglContext::create(&reason);
    if (!_context) {
        *error = QString::fromStdString(reason);
        qWarning().noquote() << QStringLiteral("[GlSurface] no OpenGL ES context: %1").arg(*error);
        return false;
    }
    // create() leaves the context current; hand the thread back.
    _context->doneCurrent();
    return true;
}

// Only the outermost call saves the previous context. If a create call arrives while a view is
// current, _depth goes from 1 to 2 and back to 1, and the outer drawing keeps its context.
bool GlSurfaceHost::enter() {
    if (!_context) {
        return false;
    }
    if (_depth++ == 0) {
        // The UI toolkit's context may be current on this thread; it gets it back in doneCurrent.
        _previousContext = QOpenGLContext::currentContext();
        _previousSurface = _previousContext ? _previousContext->surface() : nullptr;
    }
    if (!_context->makeCurrent()) {
        // Takes back the count added above and restores the previous context, so a false result
        // leaves _depth as it was.
        doneCurrent();
        return false;
    }
    return true;
}

void GlSurfaceHost::handle(const engine::MethodCall& call, engine::ReplyHandler reply) {
    const QCborMap args = call.arguments.toMap();
    if (call.method == QStringLiteral("create")) {
        const qint64 width = args.value(QStringLiteral("width")).toInteger(-1);
        const qint64 height = args.value(QStringLiteral("height")).toInteger(-1);
        const qint64 samples = args.value(QStringLiteral("samples")).toInteger(0);
        if (!validSize(width, height) || samples < 0 || samples > 16) {
            reply(badArguments(
                QStringLiteral("A view needs a width and height of 1 to %1 and 0 to 16 samples")
                    .arg(kMaxDimension)));
            return;
        }
        QString error;
        // ensureContext() fills in the error text, but enter() has none to give, hence the general
        // message when it is empty.
        if (!ensureContext(&error) || !enter()) {
            reply(engine::MethodReply::error(
                QStringLiteral("gl_unavailable"),
                error.isEmpty() ? QStringLiteral("OpenGL ES is unavailable") : error));
            return;
        }
        std::string reason;
        auto framebuffer = scene3d::SurfaceFramebuffer::create(
            static_cast<int>(width), static_cast<int>(height), static_cast<int>(samples), &reason);
        // Released before the result is looked at, so success and failure both give the thread
        // back.
        doneCurrent();
        if (!framebuffer) {
            reply(engine::MethodReply::error(QStringLiteral("gl_unavailable"),
                                             QString::fromStdString(reason)));
            return;
        }
        // An id is used up only by a successful create, and the id of a disposed view is not given
        // out again.
        const qint64 id = _nextId++;
        auto view = std::make_unique<View>();
        view->framebuffer = std::move(framebuffer);
        // Built before the view moves into the map, since the local pointer is null afterwards.
        const QCborMap answer = describe(id, *view->framebuffer);
        _views.emplace(id, std::move(view));
        reply(engine::MethodReply::success(answer));
        return;
    }
    const qint64 id = args.value(QStringLiteral("viewId")).toInteger(-1);
    auto it = _views.find(id);
    // Only these two methods need an existing view; an unknown method goes on to the
    // notImplemented reply whatever its viewId.
    if (call.method == QStringLiteral("resize") || call.method == QStringLiteral("dispose")) {
        if (it == _views.end()) {
            reply(engine::MethodReply::error(QStringLiteral("unknown_view"),
                                             QStringLiteral("No GL surface view %1").arg(id)));
            return;
        }
    }
    if (call.method == QStringLiteral("resize")) {
        const qint64 width = args.value(QStringLiteral("width")).toInteger(-1);
        const qint64 height = args.value(QStringLiteral("height")).toInteger(-1);
        if (!validSize(width, height)) {
            reply(badArguments(
                QStringLiteral("A view needs a width and height of 1 to %1").arg(kMaxDimension)));
            return;
        }
        std::string reason;
        bool ok = enter();
        ok = ok && it->second->framebuffer->resize(static_cast<int>(width),
                                                   static_cast<int>(height), &reason);
        doneCurrent();
        if (!ok) {
            reply(engine::MethodReply::error(QStringLiteral("gl_unavailable"),
                                             QString::fromStdString(reason)));
            return;
        }
        // The old frame has the old size; the next takeFrame() allocates a fitting image.
        it->second->image = QImage();
        reply(engine::MethodReply::success(describe(id, *it->second->framebuffer)));
        return;
    }
    if (call.method == QStringLiteral("dispose")) {
        // The view is removed either way, so its id stops working even if the context cannot be
        // entered.
        if (enter()) {
            _views.erase(it);
            doneCurrent();
        } else {
            _views.erase(it);
        }
        reply(engine::MethodReply::success(true));
        return;
    }
    reply(engine::MethodReply::notImplemented(QString::fromLatin1(engine::channels::kGlSurface),
                                              call.method));
}

// The view keeps ownership: the pointer is good only until the view is disposed.
scene3d::SurfaceFramebuffer* GlSurfaceHost::find(qint64 viewId) const {
    auto it = _views.find(viewId);
    return it != _views.end() ? it->second->framebuffer.get() : nullptr;
}

// An unknown view returns false before _depth is touched. Each true result must be matched by one
// doneCurrent().
bool GlSurfaceHost::makeCurrent(qint64 viewId) {
    return find(viewId) != nullptr && enter();
}

void GlSurfaceHost::doneCurrent() {
    // A surplus call is ignored, so the count cannot go below zero.
    if (_depth == 0) {
        return;
    }
    if (--_depth > 0) {
        return;
    }
    if (_context) {
        _context->doneCurrent();
    }
    // Nothing is restored when no Qt context was current at the outermost enter().
    if (_previousContext && _previousSurface != nullptr) {
        _previousContext->makeCurrent(_previousSurface);
    }
    _previousContext.clear();
    _previousSurface = nullptr;
}

// Gives 0 for an unknown view, the number GL uses for the default framebuffer.
unsigned GlSurfaceHost::framebuffer(qint64 viewId) const {
    const auto* framebuffer = find(viewId);
    return framebuffer != nullptr ? framebuffer->framebuffer() : 0;
}

QSize GlSurfaceHost::pixelSize(qint64 viewId) const {
    const auto* framebuffer = find(viewId);
    return framebuffer != nullptr ? QSize(framebuffer->width(), framebuffer->height()) : QSize();
}

// Needs an open makeCurrent(), and returns a null image without one, for an unknown view or when
// the readback fails.
QImage GlSurfaceHost::takeFrame(qint64 viewId) {
    auto it = _views.find(viewId);
    if (it == _views.end() || _depth == 0) {
        return {};
    }
    View& view = *it->second;
    const int width = view.framebuffer->width(), height = view.framebuffer->height();
    if (view.image.size() != QSize(width, height)) {
        view.image = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
    }
    // The image may still be held by the scene graph: writing detaches it first.
    QImage next = view.image;
    next.detach();
    // Rows are written at the image's own stride. The stored image is replaced only after this
    // succeeds.
    if (!view.framebuffer->readback(next.bits(), static_cast<std::size_t>(next.bytesPerLine()))) {
        return {};
    }
    view.image = next;
    return next;
}

// Reads into a new image each time, so frames handed out earlier keep their pixels. The result is
// stored as the view's last frame, which the next takeFrame() starts from.
QImage GlSurfaceHost::takeFrameNow(qint64 viewId) {
    auto it = _views.find(viewId);
    if (it == _views.end() || _depth == 0) {
        return {};
    }
    View& view = *it->second;
    QImage image(view.framebuffer->width(), view.framebuffer->height(),
                 QImage::Format_RGBA8888_Premultiplied);
    view.framebuffer->readNow(image.bits(), static_cast<std::size_t>(image.bytesPerLine()));
    view.image = image;
    return image;
}

} // namespace velmora::shell
