/*
 * Draws text from a stored QTextLayout. Changes that affect metrics go through relayout(), which
 * gives emoji runs their own font families, places the lines and publishes the implicit size;
 * colour and shadow changes only ask for a repaint. paint() draws that same layout once per shadow
 * into an offscreen image, blurs it, and then draws the text itself on top, so shadows and text
 * share their line breaks.
 */
#include "app/ui/effects/emoji_text.h"

#include "app/ui/effects/emoji_runs.h"
#include "app/ui/effects/emoji_text_style.h"
#include "app/ui/effects/gaussian_blur.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QTextOption>

#include <cmath>
#include <limits>

namespace velmora {
namespace {

// The blur radius of a shadow as the sigma of its Gaussian.
double blurSigma(double radius) { return radius > 0.0 ? radius * 0.57735 + 0.5 : 0.0; }

} // namespace

EmojiText::EmojiText(QQuickItem* parent)
    : QQuickPaintedItem(parent), _letterSpacing(std::numeric_limits<double>::quiet_NaN()),
      _layout(std::make_unique<QTextLayout>()) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAntialiasing(true);
    relayout();
}

EmojiText::~EmojiText() = default;

void EmojiText::setText(const QString& text) {
    if (_text == text) {
        return;
    }
    _text = text;
    relayout();
}

void EmojiText::setSize(double size) {
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // the old size then stays.
    if (_size == size || !(size > 0.0)) {
        return;
    }
    _size = size;
    relayout();
}

void EmojiText::setColor(const QColor& color) {
    if (_color == color) {
        return;
    }
    _color = color;
    Q_EMIT colorChanged();
    update();
}

void EmojiText::setWeight(int weight) {
    if (_weight == weight) {
        return;
    }
    _weight = weight;
    relayout();
}

void EmojiText::setLineHeight(double factor) {
    if (_lineHeight == factor) {
        return;
    }
    _lineHeight = factor;
    relayout();
}

void EmojiText::setLetterSpacing(double spacing) {
    // NaN stands for inherited spacing and never equals itself, so without the second test setting
    // it again would cause a needless layout.
    if (_letterSpacing == spacing || (std::isnan(_letterSpacing) && std::isnan(spacing))) {
        return;
    }
    _letterSpacing = spacing;
    relayout();
}

QQmlListProperty<EmojiShadow> EmojiText::shadows() {
    return {this, nullptr, &EmojiText::appendShadowTo, &EmojiText::shadowCount, &EmojiText::shadowAt,
            &EmojiText::clearShadows};
}

void EmojiText::appendShadow(EmojiShadow* shadow) {
    if (shadow == nullptr) {
        return;
    }
    _shadows.append(shadow);
    connect(shadow, &EmojiShadow::changed, this, [this]() { update(); });
    // The list holds plain pointers that this item never deletes, so a destroyed shadow has to be
    // taken out before paint() could follow it. The pointer is only compared here, not
    // dereferenced.
    connect(shadow, &QObject::destroyed, this, [this, shadow]() { _shadows.removeAll(shadow); });
    update();
}

void EmojiText::appendShadowTo(QQmlListProperty<EmojiShadow>* list, EmojiShadow* shadow) {
    static_cast<EmojiText*>(list->object)->appendShadow(shadow);
}

qsizetype EmojiText::shadowCount(QQmlListProperty<EmojiShadow>* list) {
    return static_cast<EmojiText*>(list->object)->_shadows.size();
}

EmojiShadow* EmojiText::shadowAt(QQmlListProperty<EmojiShadow>* list, qsizetype index) {
    // value() returns null for an index outside the list instead of asserting.
    return static_cast<EmojiText*>(list->object)->_shadows.value(index);
}

void EmojiText::clearShadows(QQmlListProperty<EmojiShadow>* list) {
    auto* self = static_cast<EmojiText*>(list->object);
    for (EmojiShadow* shadow : std::as_const(self->_shadows)) {
        self->disconnect(shadow);
        // Drops both the changed and the destroyed connection. Otherwise a removed shadow would go
        // on triggering repaints, and adding it again would connect it twice.
        shadow->disconnect(self);
    }
    self->_shadows.clear();
    self->update();
}

int EmojiText::lineCount() const { return _layout->lineCount(); }

QFont EmojiText::baseFont() const { return EmojiTextStyle::font(_size, _weight, _letterSpacing); }

QColor EmojiText::effectiveColor() const {
    return _color.isValid() ? _color : QGuiApplication::palette().color(QPalette::Text);
}

void EmojiText::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Without an explicit width, the width follows the implicit size that relayout() itself sets,
    // so the widthValid() test keeps a layout from triggering another one.
    if (newGeometry.width() != oldGeometry.width() && widthValid()) {
        relayout();
    }
}

void EmojiText::componentComplete() {
    QQuickPaintedItem::componentComplete();
    relayout();
}

void EmojiText::relayout() {
    // From QML the text, size and weight arrive one by one: lay out once,
    // when they are all set (each layout loads emoji glyphs at its size).
    if (!isComponentComplete()) {
        return;
    }
    const QFont font = baseFont();
    _layout = std::make_unique<QTextLayout>(_text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _layout->setTextOption(option);

    QList<QTextLayout::FormatRange> formats;
    const QStringList emojiFamilies = EmojiTextStyle::emojiFont(font).families();
    for (const effects::EmojiRun& run : effects::splitEmojiRuns(_text)) {
        if (!run.emoji) {
            continue;
        }
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(run.start);
        range.length = static_cast<int>(run.length);
        // Only the families are overridden; pixel size, weight and letter spacing still come from
        // the font of the layout.
        range.format.setFontFamilies(emojiFamilies);
        formats.append(range);
    }
    _layout->setFormats(formats);

    const bool wrap = widthValid() && width() > 0.0;
    // Without a usable width each line gets a huge finite one, so wrapping never sets in and the
    // natural width can be measured.
    const double lineWidth = wrap ? width() : std::numeric_limits<qreal>::max() / 4.0;
    double y = 0.0;
    double naturalWidth = 0.0;
    _layout->beginLayout();
    while (true) {
        QTextLine line = _layout->createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(lineWidth);
        // With size 20 and factor 1.5 each line takes 30 px. If the font's own line is 24 px high,
        // it is moved down by (30 - 24) / 2 = 3. A small factor makes that shift negative and the
        // lines move closer together.
        const double height = _lineHeight > 0.0 ? _lineHeight * _size : line.height();
        // Extra line height is shared above and below the glyphs.
        line.setPosition(QPointF(0.0, y + (height - line.height()) / 2.0));
        y += height;
        naturalWidth = std::max(naturalWidth, line.naturalTextWidth());
    }
    _layout->endLayout();
    _layoutWidth = lineWidth;
    // Rounding up keeps a fractional last pixel inside the item.
    setImplicitSize(std::ceil(naturalWidth), std::ceil(y));
    Q_EMIT layoutChanged();
    update();
}

void EmojiText::drawText(QPainter& painter, QPointF offset) const { _layout->draw(&painter, offset); }

void EmojiText::paint(QPainter* painter) {
    if (_text.isEmpty()) {
        return;
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    const double ratio = painter->device()->devicePixelRatioF();
    // Shadows are painted in list order, so a later one covers an earlier one.
    for (const EmojiShadow* shadow : std::as_const(_shadows)) {
        const double sigma = blurSigma(shadow->blur());
        // Leaves room for the blur to fade out on every side. A blur of 10 gives sigma 10 *
        // 0.57735 + 0.5 = 6.27, three sigma round up to 19, and the margin is 20; an item 100 wide
        // then needs an image 140 wide.
        const double margin = std::ceil(3.0 * sigma) + 1.0;
        const QSizeF area(width() + 2.0 * margin, height() + 2.0 * margin);
        QImage silhouette((area * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        silhouette.setDevicePixelRatio(ratio);
        silhouette.fill(Qt::transparent);
        {
            // The inner scope ends this painter before gaussianBlur() works on the image's pixels
            // directly.
            QPainter p(&silhouette);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setPen(shadow->color());
            drawText(p, QPointF(margin, margin));
            // Colour glyphs cast a shadow of their shape in the shadow's colour.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(QRectF(QPointF(0.0, 0.0), area), shadow->color());
        }
        // The blur counts device pixels while sigma is in logical units: 6.27 becomes 12.55 at
        // ratio 2.
        effects::gaussianBlur(silhouette, sigma * ratio);
        // The glyphs sit at (margin, margin) in the image, so subtracting the margin puts them
        // exactly at the shadow's offset.
        painter->drawImage(QPointF(shadow->offsetX() - margin, shadow->offsetY() - margin), silhouette);
    }
    painter->setPen(effectiveColor());
    drawText(*painter, QPointF(0.0, 0.0));
}

} // namespace velmora
