/*
 * Draws the wheel's face in three passes over one layout: slice fills with their edges, then
 * labels, then number badges, so later passes lie on top. Each label is fitted by measuring it at
 * shrinking sizes until its wrapped lines fit the box the layout allows. Measuring and drawing
 * both split a line into text and emoji pieces and round the size to whole pixels in the same way,
 * so the measured widths match what is drawn. Font metrics are cached across calls.
 */
#include "app/wheel/wheel_face_painter.h"

#include "app/ui/effects/emoji_runs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>

namespace velmora {
namespace {

constexpr double kShrink = 0.92;
constexpr double kMinFontFactor = 0.22;
const QString kTextFamily = QStringLiteral("Roboto");
const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

QFont labelFont(double size, bool emoji) {
    QFont font(emoji ? kEmojiFamily : kTextFamily);
    // Qt needs a pixel size above zero, so tiny sizes are held at 1. metricsFor callers round the
    // same way; change them together or widths stop matching the glyphs.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    font.setWeight(QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Runs of one line with their fonts, so emoji take the colour font explicitly.
struct Piece {
    QString text;
    QFont font;
    double width = 0;
};

// Font fitting measures the same few sizes over and over; metrics are costly to make.
const QFontMetricsF& metricsFor(int pixelSize, bool emoji) {
    static std::map<std::pair<int, bool>, QFontMetricsF> cache;
    const auto key = std::make_pair(pixelSize, emoji);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // A std::map does not move its entries on insertion, so references returned earlier stay
        // valid while new sizes are added.
        it = cache.emplace(key, QFontMetricsF(labelFont(pixelSize, emoji))).first;
    }
    return it->second;
}

QList<Piece> piecesOf(const QString& line, double size) {
    QList<Piece> pieces;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    // Text and emoji come from different fonts, so each run is measured with its own font and the
    // line width is the sum of the runs.
    for (const effects::EmojiRun& run : effects::splitEmojiRuns(line)) {
        Piece piece{line.mid(run.start, run.length), labelFont(size, run.emoji), 0};
        piece.width = metricsFor(pixelSize, run.emoji).horizontalAdvance(piece.text);
        pieces << piece;
    }
    return pieces;
}

double widthOf(const QList<Piece>& pieces) {
    double width = 0;
    for (const Piece& piece : pieces) {
        width += piece.width;
    }
    return width;
}

// The longest word by code units stands for the widest one in fitLabel, which saves measuring them
// all. An empty label gives an empty word.
QString longestWord(const QString& label) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString longest;
    for (const QString& word : label.split(whitespace, Qt::SkipEmptyParts)) {
        if (word.size() > longest.size()) {
            longest = word;
        }
    }
    return longest;
}

QPolygonF slicePolygon(const WheelFaceLayout& layout, int slice) {
    const QPointF centre(layout.radius, layout.radius);
    // The arc begins half a slice before the centre angle, which is what
    // WheelFaceLayout::centerAngle returns for this slice, so fills and labels line up.
    const double start = -(std::numbers::pi / 2 + layout.sliceAngle / 2 + slice * layout.sliceAngle);
    // More slices need fewer segments each: 6 slices get 43 steps apiece, while 40 slices would
    // get 7 and are held at 8 so the rim stays round.
    const int steps = std::max(8, static_cast<int>(std::ceil(256.0 / layout.sliceCount)));
    QPolygonF polygon;
    polygon << centre;
    for (int k = 0; k <= steps; ++k) {
        const double a = start + layout.sliceAngle * k / steps;
        polygon << centre + QPointF(std::cos(a), std::sin(a)) * layout.radius;
    }
    return polygon;
}

// Draws the label's lines centred on (0, 0): outline first, fill over it.
void drawLabel(QPainter& painter, const WheelFacePainter::FittedLabel& label) {
    const double lineHeight = WheelFacePainter::lineHeight(label.fontSize);
    const double top = -label.height / 2;
    QPainterPath outline;
    struct Placed {
        Piece piece;
        QPointF at;
    };
    // Pieces are collected first because the outline of the whole label is stroked before any
    // fill. Stroking piece by piece would let an outline run over letters already filled.
    QList<Placed> placed;
    for (int i = 0; i < label.lines.size(); ++i) {
        const QList<Piece> pieces = piecesOf(label.lines[i], label.fontSize);
        double x = -widthOf(pieces) / 2;
        // drawText and addText place text by its baseline, one ascent below the line's top. The
        // text font's ascent serves emoji too, so mixed lines share one baseline.
        const double baseline =
            top + i * lineHeight +
            metricsFor(std::max(1, static_cast<int>(std::lround(label.fontSize))), false).ascent();
        for (const Piece& piece : pieces) {
            // Emoji stay out of the outline path and are drawn only in the fill pass, in their own
            // colours.
            if (piece.font.family() != kEmojiFamily) {
                outline.addText(QPointF(x, baseline), piece.font, piece.text);
            }
            placed.push_back({piece, QPointF(x, baseline)});
            x += piece.width;
        }
    }
    QPen pen(QColor(0, 0, 0, static_cast<int>(std::lround(0.82 * 255))));
    // The stroke is centred on the glyph contour and the fill covers its inner half, so about 0.08
    // of the font size shows outside the letters.
    pen.setWidthF(0.16 * label.fontSize);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(outline, pen);
    painter.setPen(Qt::white);
    for (const Placed& item : placed) {
        painter.setFont(item.piece.font);
        painter.drawText(item.at, item.piece.text);
    }
}

} // namespace

double WheelFacePainter::textWidth(const QString& text, double fontSize) {
    return widthOf(piecesOf(text, fontSize));
}

double WheelFacePainter::lineHeight(double fontSize) {
    return metricsFor(std::max(1, static_cast<int>(std::lround(fontSize))), false).height();
}

QStringList WheelFacePainter::wrap(const QString& label, double fontSize, double width,
                                   int maxLines) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QStringList lines;
    QString current;
    for (const QString& word : label.split(whitespace, Qt::SkipEmptyParts)) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // The first word of a line is accepted without a width check, so a word wider than the box
        // gets a line of its own and the loop still moves on.
        if (current.isEmpty() || textWidth(candidate, fontSize) <= width) {
            current = candidate;
        } else {
            lines << current;
            current = word;
        }
    }
    if (!current.isEmpty()) {
        lines << current;
    }
    Q_UNUSED(maxLines);
    return lines;
}

WheelFacePainter::FittedLabel WheelFacePainter::fitLabel(const QString& label,
                                                         const WheelFaceLayout& layout) {
    const double base = layout.baseFontSize;
    const QString word = longestWord(label);
    double size = base;
    // Shrinking stops at the first size at or below the floor even if nothing fits. From a base of
    // 56 the floor is 12.32, and the nineteenth step ends at about 11.5.
    while (size > kMinFontFactor * base) {
        // The word test comes first because wrap does not break words: a word that is too wide
        // would still be counted as a fitting line.
        if (textWidth(word, size) <= layout.maxLabelWidth) {
            const QStringList lines = wrap(label, size, layout.maxLabelWidth, layout.maxLines);
            if (lines.size() <= layout.maxLines &&
                lines.size() * lineHeight(size) <= layout.maxLabelHeight) {
                break;
            }
        }
        size *= kShrink;
    }
    FittedLabel fitted;
    fitted.fontSize = size;
    // This cut matters only when the loop ran out without a fit; after a break the lines are
    // already within maxLines.
    fitted.lines = wrap(label, size, layout.maxLabelWidth, layout.maxLines).mid(0, layout.maxLines);
    for (const QString& line : fitted.lines) {
        fitted.width = std::max(fitted.width, textWidth(line, size));
    }
    fitted.height = fitted.lines.size() * lineHeight(size);
    return fitted;
}

QColor WheelFacePainter::sliceFill(const QColor& color) {
    const QColor hsl = color.toHsl();
    // The added 0.1 tints even pure greys. A saturation of 0.5 becomes 0.825, and 0.7 or more is
    // clamped to 1.
    const double s = std::clamp(1.45 * hsl.hslSaturationF() + 0.1, 0.0, 1.0);
    const double l = std::clamp(0.92 * hsl.lightnessF(), 0.0, 1.0);
    // Qt reports a hue of -1 for greys, which is outside the range fromHslF accepts, so it is
    // raised to 0.
    return QColor::fromHslF(std::max(0.0f, hsl.hslHueF()), static_cast<float>(s),
                            static_cast<float>(l), hsl.alphaF());
}

QImage WheelFacePainter::paint(const QList<QColor>& colors, const QStringList& labels, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const int n = static_cast<int>(labels.size());
    // Without labels the result is a fully transparent picture. The number of labels, not of
    // colours, sets the number of slices.
    if (n < 1 || size < 1) {
        return image;
    }
    const WheelFaceLayout layout = WheelFaceLayout::forCount(n, size);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    QPen edge(QColor::fromRgba(kEdgeGold));
    edge.setWidthF(5);
    edge.setColor([] {
        QColor gold = QColor::fromRgba(kEdgeGold);
        gold.setAlphaF(0.9f);
        return gold;
    }());
    // All slices are painted before any label, since a neighbour's fill or edge could otherwise
    // cover text. The edge follows its own fill so that fill does not hide half of it.
    for (int i = 0; i < n; ++i) {
        const QColor base = colors.isEmpty() ? QColor(Qt::gray) : colors[i % colors.size()];
        const QPolygonF polygon = slicePolygon(layout, i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(sliceFill(base));
        painter.drawPolygon(polygon);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(edge);
        painter.drawPolygon(polygon);
    }

    const QPointF centre(layout.radius, layout.radius);
    for (int j = 0; j < n; ++j) {
        const FittedLabel fitted = fitLabel(labels[j], layout);
        const double a = layout.centerAngle(j);
        const QPointF ray(std::cos(a), std::sin(a));
        painter.save();
        if (layout.radial) {
            const bool flipped = layout.flipped(j);
            const QPointF anchor = centre + ray * layout.radialAnchor(flipped);
            painter.translate(anchor);
            // A flipped label gets a half turn, so it starts near the rim at 0.86 R and reads
            // inwards; the others start at 0.3 R and read outwards. With a width of up to 0.54 R
            // they span 0.86 to 0.32 R or 0.3 to 0.84 R.
            painter.rotate((flipped ? a + std::numbers::pi : a) * 180.0 / std::numbers::pi);
            // Left edge at the anchor, centred on the ray.
            painter.translate(fitted.width / 2, 0);
        } else {
            // Below 7 slices only the position follows the ray; the text stays horizontal.
            painter.translate(centre + ray * layout.labelRadius);
        }
        drawLabel(painter, fitted);
        painter.restore();
    }

    const double t = layout.badgeRadius;
    for (int k = 0; k < n; ++k) {
        const double a = layout.centerAngle(k);
        const QPointF at = centre + QPointF(std::cos(a), std::sin(a)) * layout.badgeDistance;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, static_cast<int>(std::lround(0.35 * 255))));
        // A soft shadow, slightly larger than the badge and shifted down. It must be drawn before
        // the badge, which covers its middle.
        painter.drawEllipse(at + QPointF(0, 0.14 * t), 1.08 * t, 1.08 * t);
        painter.setBrush(QColor::fromRgba(0xE617101E));
        painter.drawEllipse(at, t, t);
        QPen ring(QColor::fromRgba(0xFFFFE998));
        ring.setWidthF(std::max(2.0, 0.16 * t));
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, t, t);
        QFont number(kTextFamily);
        number.setWeight(QFont::Black);
        // Two-digit numbers are set smaller to stay inside the disc: with a badge radius of 19, 9
        // is drawn at 21 pixels and 10 at 17.
        number.setPixelSize(
            std::max(1, static_cast<int>(std::lround((k + 1 <= 9 ? 1.08 : 0.92) * t))));
        painter.setFont(number);
        painter.setPen(QColor::fromRgba(0xFFFFF6D1));
        painter.drawText(QRectF(at.x() - 2 * t, at.y() - t, 4 * t, 2 * t), Qt::AlignCenter,
                         QString::number(k + 1));
    }
    // The painter must let go of the image before it is returned.
    painter.end();
    return image;
}

} // namespace velmora
