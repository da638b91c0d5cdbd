#pragma once

#include "engine/export.h"

#include <QImage>
#include <QSize>

namespace velmora::engine {

// The per-frame side of the GL surface plugin. A 3D view is created, resized
// and disposed over the GL surface channel; drawing its frames must not cross
// a channel per draw, so the view's owner reaches its surface here directly
// with the id the channel gave it. Everything runs on the UI thread.
class VELMORA_ENGINE_EXPORT GlSurfaceFrames {
public:
    virtual ~GlSurfaceFrames();

    // Makes the plugin's own context current on this thread (the UI toolkit's
    // context, if current, is remembered); false when the view is unknown.
    virtual bool makeCurrent(qint64 viewId) = 0;
    // Gives the thread back to the context that was current before.
    virtual void doneCurrent() = 0;
    // The framebuffer to draw the view's frame into; 0 when the view is unknown.
    virtual unsigned framebuffer(qint64 viewId) const = 0;
    virtual QSize pixelSize(qint64 viewId) const = 0;
    // With the context current: queues the frame just drawn for read back and
    // returns the latest finished frame (the one before, once the queue runs),
    // premultiplied RGBA, top row first; null when none is ready yet.
    virtual QImage takeFrame(qint64 viewId) = 0;
    // Like takeFrame, but waits for the frame just drawn.
    virtual QImage takeFrameNow(qint64 viewId) = 0;

    // The process's surface provider (set by the shell's plugin), or null.
    static GlSurfaceFrames* instance();
    static void setInstance(GlSurfaceFrames* frames);
};

} // namespace velmora::engine
