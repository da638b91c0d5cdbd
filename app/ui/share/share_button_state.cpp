/*
 * Turns a share button's properties into a ShareRequest and runs one share at a time. A tap goes
 * from share() to runShare(), which marks the button busy, describes its place on screen, hands
 * the request to ShareCardService and frees the button once that call completes. The look comes
 * from the same fields: colours fall back to the active cosmetic theme, and tooltip and enabled
 * state follow the busy flag. In fab mode the request also carries a feature image and, if an item
 * is set, a callback that captures it on demand.
 */
#include "app/ui/share/share_button_state.h"

#include "app/platform/detached_task.h"
#include "app/services/cosmetic_service.h"
#include "app/services/share_card_service.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScreen>

#include <stdexcept>

namespace velmora {
namespace {

// Share glyphs of the Material Icons font.
const QString kShareGlyph = QString(QChar(0xE80D));    // three joined dots
const QString kShareOutGlyph = QString(QChar(0xE6B8)); // out of a box

// The arguments are taken by value so that they live in the coroutine's frame while it waits.
// Failures are reported by throwing.
QCoro::Task<QImage> grab(QPointer<QQuickItem> item, QRectF crop, qreal scale) {
    if (!item || item->window() == nullptr) {
        throw std::runtime_error("The scene is not shown");
    }
    // An item of 300 by 200 at scale 2 is rendered at 600 by 400; a scale of zero or less counts
    // as 1.
    const QSize size = (item->size() * (scale > 0 ? scale : 1.0)).toSize();
    const QSharedPointer<QQuickItemGrabResult> result = item->grabToImage(size);
    if (!result) {
        throw std::runtime_error("The scene could not be captured");
    }
    // The shared pointer in this frame keeps the grab result alive until its ready signal arrives.
    co_await qCoro(result.data(), &QQuickItemGrabResult::ready);
    const QImage image = ShareButtonState::cropped(result->image(), crop);
    // Catches both a grab that produced no image and a crop that covers less than one pixel.
    if (image.isNull()) {
        throw std::runtime_error("The scene could not be captured");
    }
    co_return image;
}

} // namespace

ShareButtonState::ShareButtonState(QObject* parent) : QObject(parent) {
    // Without a colour of its own the button uses the theme's primary, so a cosmetic change alters
    // its look too.
    connect(&CosmeticService::instance(), &CosmeticService::changed, this,
            &ShareButtonState::lookChanged);
}

QString ShareButtonState::tooltip() const {
    if (_sharing) {
        return kPreparingLabel;
    }
    return _fab ? kFabTooltip : _label;
}

QList<QColor> ShareButtonState::colorList() const {
    QList<QColor> colors;
    // Entries may be colours or colour strings, and unreadable ones are dropped: "#ff0000"
    // followed by "nonsense" leaves one colour.
    for (const QVariant& value : _colors) {
        QColor color = value.value<QColor>();
        if (!color.isValid() && value.canConvert<QString>()) {
            color = QColor::fromString(value.toString());
        }
        if (color.isValid()) {
            colors << color;
        }
    }
    return colors;
}

QColor ShareButtonState::firstColor() const {
    const QList<QColor> colors = colorList();
    return colors.isEmpty() ? QColor::fromRgba(CosmeticService::instance().activeTheme().primary)
                            : colors.first();
}

QColor ShareButtonState::lastColor() const {
    const QList<QColor> colors = colorList();
    // The end colour needs at least two usable entries. With one, both ends of the gradient share
    // it; with none, both use the theme's primary.
    return colors.size() >= 2 ? colors.last() : firstColor();
}

QColor ShareButtonState::gradientStart() const {
    return withAlpha(firstColor(), 0.86);
}
QColor ShareButtonState::gradientEnd() const {
    return withAlpha(lastColor(), 0.62);
}
QColor ShareButtonState::shadowColor() const {
    return withAlpha(firstColor(), 0.28);
}

QString ShareButtonState::iconGlyph() const {
    return (_compact || _fab) ? kShareGlyph : kShareOutGlyph;
}

QString ShareButtonState::shareText() const {
    // An invalid or null variant becomes nullopt, while an empty string is passed on as a detail
    // that is present but empty.
    const std::optional<QString> detail =
        _detail.isValid() && !_detail.isNull() ? std::optional(_detail.toString()) : std::nullopt;
    return composeButtonShareText(_title, _result, detail);
}

ShareRequest ShareButtonState::request() const {
    ShareRequest request;
    request.colors = colorList();
    request.result = _result;
    if (_detail.isValid() && !_detail.isNull()) {
        request.detail = _detail.toString();
    }
    request.eyebrow = _eyebrow;
    request.title = _title;
    request.fallbackText = shareText();
    request.stats = _stats;
    if (_fab) {
        request.featureImage = _featureImage;
        if (_captureItem) {
            // Nothing is captured until the callback runs. It holds copies of the crop and scale,
            // so later property changes do not reach it, and a guarded pointer, so grab() throws
            // if the item is gone by then.
            request.captureWidget = [item = _captureItem, crop = _captureCrop, scale = _captureScale] {
                return grab(item, crop, scale);
            };
        }
    }
    return request;
}

QImage ShareButtonState::cropped(const QImage& image, const QRectF& crop) {
    // A rectangle is null when both its width and height are zero. A crop with just one of them
    // zero goes on and ends as an empty size below.
    if (image.isNull() || crop.isNull()) {
        return image;
    }
    // On a 400 by 200 image the crop (0.25, 0, 0.5, 1) selects x 100, y 0, 200 wide and 200 high.
    const QRectF source(crop.x() * image.width(), crop.y() * image.height(), crop.width() * image.width(),
                        crop.height() * image.height());
    // Sizes are cut to whole pixels, so a part 33.3 wide gives an image 33 wide, and the draw
    // below scales the part to fit.
    const QSize size(static_cast<int>(source.width()), static_cast<int>(source.height()));
    if (size.isEmpty()) {
        return {};
    }
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, source);
    painter.end();
    return out;
}

bool ShareButtonState::isShown() const {
    return _anchorItem && _anchorItem->window() != nullptr && _anchorItem->isVisible() &&
           _anchorItem->window()->isVisible();
}

void ShareButtonState::share() {
    detach(runShare(), "Share");
}

QCoro::Task<void> ShareButtonState::runShare() {
    // This check stops a second tap, since enabled() is false while a share runs. A fab whose
    // result is hidden stops here too.
    if (!enabled()) {
        co_return;
    }
    _sharing = true;
    Q_EMIT lookChanged();

    ShareContext context;
    // An anchor without a window or a size has no usable place on screen, so viewRect keeps its
    // default.
    if (_anchorItem && _anchorItem->window() != nullptr && _anchorItem->width() > 0 &&
        _anchorItem->height() > 0) {
        const QPointF topLeft = _anchorItem->mapToGlobal(QPointF(0, 0));
        context.viewRect = QRectF(topLeft, QSizeF(_anchorItem->width(), _anchorItem->height()));
    }
    QScreen* screen = _anchorItem && _anchorItem->window() ? _anchorItem->window()->screen()
                                                           : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        context.screenRect = screen->geometry();
    }
    // The callbacks may be called after the button is destroyed, so they go through a guarded
    // pointer instead of capturing this.
    QPointer<ShareButtonState> self(this);
    context.isShown = [self] { return self && self->isShown(); };
    context.showSnackBar = [self](const QString& text, int ms) {
        if (self) {
            Q_EMIT self->snackBarRequested(text, ms);
        }
    };

    // The request is built here, before the wait, so edits to the button during the share do not
    // change its texts or colours.
    co_await ShareCardService::instance().shareResult(std::move(context), request());
    if (!self) {
        co_return; // the button went away meanwhile
    }
    _sharing = false;
    Q_EMIT lookChanged();
}

} // namespace velmora
