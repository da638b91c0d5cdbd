/*
 * Paints the card back to front into one image: background and glows, badge, pill and title,
 * panel, picture, texts, stats and the closing lines. Positions that depend on the content come
 * from layoutShareCard, while the fixed decoration has its coordinates here. The result and the
 * detail go through fittedSize to find a size and fittedLines to break the text, and drawFitted
 * paints those same lines. Measuring and painting must keep sharing cardFont, fittedLines and the
 * line height, or a text that was measured as fitting would spill out of its box.
 */
#include "app/services/share_card_painter.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <velmora/build_settings.h>

#include <cmath>

namespace velmora {
namespace {

// A factor of the font size, used both for measuring and for drawing: two lines at size 50 take
// 102 units.
constexpr double kLineHeight = 1.02;
constexpr int kMaxLines = 3;
const QColor kWhite(Qt::white);

QColor white(double alpha) {
    return withAlpha(kWhite, alpha);
}

// One line of text centred on a point, in the given font and colour.
void drawCentredLine(QPainter& p, const QString& text, const QFont& font, const QColor& color,
                     QPointF center, double width = ShareCardLayout::kWidth) {
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    p.setFont(font);
    p.setPen(color);
    const double textWidth = metrics.horizontalAdvance(shown);
    // drawText wants the baseline, not the middle. With an ascent of 28 and a descent of 7, a
    // centre at y 100 gives 100 - 17.5 + 28 = 110.5.
    const double baseline = center.y() - metrics.height() / 2 + metrics.ascent();
    p.drawText(QPointF(center.x() - textWidth / 2, baseline), shown);
}

// Replaces the colour's own alpha with 0.22 in the middle and 0 at the rim, so the circle ends
// without a visible edge.
void drawGlow(QPainter& p, QPointF center, double radius, const QColor& color) {
    QRadialGradient gradient(center, radius);
    gradient.setColorAt(0, withAlpha(color, 0.22));
    gradient.setColorAt(1, withAlpha(color, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(center, radius, radius);
}

void drawPill(QPainter& p, const QString& text, QPointF center, const QColor& fill,
              const QColor& outline) {
    const QFont font = ShareCardPainter::cardFont(20, 800, 1.2);
    const QFontMetricsF metrics(font);
    // The text is cut before it is measured, so the pill wraps what is really shown. The padding
    // is 24 on each side and 12 above and below, which makes the widest pill about 808.
    // drawCentredLine below gets the same font and limit, so it has nothing more to cut.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, 760);
    const QSizeF textSize(metrics.horizontalAdvance(shown), metrics.height());
    const QSizeF pillSize = textSize + QSizeF(48, 24);
    const QRectF pill(center - QPointF(pillSize.width() / 2, pillSize.height() / 2), pillSize);
    const double radius = pill.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(pill, radius, radius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 2));
    p.drawRoundedRect(pill, radius, radius);
    drawCentredLine(p, shown, font, white(0.7), center, 760);
}

void drawFitted(QPainter& p, const QString& text, const FittedTextSpec& spec, int weight,
                const QColor& color) {
    const double size = ShareCardPainter::fittedSize(text, spec, weight);
    const QFont font = ShareCardPainter::cardFont(size, weight);
    const QStringList lines = ShareCardPainter::fittedLines(text, font, spec.width);
    const double lineHeight = size * kLineHeight;
    // Centres the whole block on the spec's point. Two lines at size 50 start 51 above it, with
    // their centres 25.5 above and below.
    double top = spec.center.y() - lines.size() * lineHeight / 2;
    for (const QString& line : lines) {
        drawCentredLine(p, line, font, color, QPointF(spec.center.x(), top + lineHeight / 2),
                        spec.width);
        top += lineHeight;
    }
}

} // namespace

QFont ShareCardPainter::cardFont(double pixelSize, int weight, double letterSpacing) {
    QFont font(QStringLiteral("Roboto"));
    // QFont takes whole pixel sizes above zero, hence the rounding and the floor of 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Breaks the text at words, or inside a word that is wider than the line. createLine works only
// between beginLayout and endLayout, so the loop is left with break rather than a return.
QStringList ShareCardPainter::fittedLines(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The line takes in its text only when it is given a width; textLength means nothing
        // before that.
        line.setLineWidth(width);
        if (lines.size() == kMaxLines - 1) {
            // The last allowed line takes the rest, cut with an ellipsis.
            const QString rest = text.mid(line.textStart());
            const QFontMetricsF metrics(font);
            // simplified() turns line breaks in the rest into spaces, so it stays on one line.
            // elidedText adds the ellipsis only if the rest is too wide.
            lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

double ShareCardPainter::fittedHeight(const QString& text, double size, int weight, double width) {
    const QFont font = cardFont(size, weight);
    // With at most three lines the height has a ceiling, which also limits the shrinking. For a
    // result with a box height of 230, three lines at 76 take 232.6 and at 74 take 226.4, so a
    // longer text is cut at 74 rather than made smaller. A detail starting at 29 takes 88.7 of its
    // 88 and settles at 27.
    return fittedLines(text, font, width).size() * size * kLineHeight;
}

double ShareCardPainter::fittedSize(const QString& text, const FittedTextSpec& spec, int weight) {
    return fitTextSize(text, spec, [weight](const QString& t, double size, double width) {
        return fittedHeight(t, size, weight, width);
    });
}

QImage ShareCardPainter::render(const Input& input) {
    const ShareCardLayout layout = layoutShareCard(input.content);
    const ShareCardColors& c = input.colors;
    QImage image(int(ShareCardLayout::kWidth), int(ShareCardLayout::kHeight),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is blended onto it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                     QPainter::SmoothPixmapTransform);

    // Background and glows.
    const QColor ink = QColor::fromRgba(0xFF07040D);
    QLinearGradient background(QPointF(0, 0),
                               QPointF(ShareCardLayout::kWidth, ShareCardLayout::kHeight));
    // The caller's colours are pulled towards near-black to keep the white text readable: a red of
    // 124 moved 46 % towards 7 becomes about 70.
    background.setColorAt(0, mixColors(c.c1, ink, 0.46));
    background.setColorAt(0.52, QColor::fromRgba(0xFF090611));
    background.setColorAt(1, mixColors(c.c2, ink, 0.66));
    p.fillRect(QRectF(0, 0, ShareCardLayout::kWidth, ShareCardLayout::kHeight), background);
    drawGlow(p, QPointF(92, 200), 360, c.c1);
    drawGlow(p, QPointF(1010, 1060), 420, c.c2);
    drawGlow(p, QPointF(870, 80), 230, c.c3);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(white(0.09), 2));
    p.drawEllipse(QPointF(540, 670), 610, 360);
    p.setPen(QPen(withAlpha(c.c3, 0.12), 2));
    p.drawEllipse(QPointF(540, 670), 485, 280);

    // Brand badge.
    const QRectF badge(QPointF(378, 64), QPointF(702, 158));
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 0.28));
    p.drawRoundedRect(badge, 47, 47);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(white(0.14), 2));
    p.drawRoundedRect(badge, 47, 47);
    if (!input.logo.isNull()) {
        const QRectF square(QPointF(406, 87), QPointF(454, 135));
        // Fits the logo into the 48 x 48 square without distortion; a 96 x 48 logo is drawn 48 x
        // 24 around (430, 111).
        const QSizeF fitted = QSizeF(input.logo.size()).scaled(square.size(), Qt::KeepAspectRatio);
        p.drawImage(
            QRectF(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
            input.logo);
    }
    drawCentredLine(p, QStringLiteral("VELMORA"), cardFont(25, 900, 3.4), white(0.9),
                    QPointF(574, 111));

    if (layout.eyebrowCenter) {
        drawPill(p, layout.eyebrowText, *layout.eyebrowCenter, withAlpha(c.c1, 0.2),
                 withAlpha(c.c3, 0.38));
    }
    drawCentredLine(p, input.content.title.toUpper(), cardFont(30, 900, 4.0), white(0.62),
                    layout.titleCenter);

    // Panel.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(Qt::black, 0.28));
    p.drawRoundedRect(layout.panel, 54, 54);
    QLinearGradient rim(layout.panel.topLeft(), layout.panel.bottomRight());
    rim.setColorAt(0, withAlpha(c.c3, 0.64));
    rim.setColorAt(0.5, white(0.1));
    rim.setColorAt(1, withAlpha(c.c2, 0.55));
    p.setBrush(Qt::NoBrush);
    // The gradient is the pen's brush, so it colours only the outline, running from the top left
    // corner to the bottom right.
    p.setPen(QPen(QBrush(rim), 3));
    p.drawRoundedRect(layout.panel, 54, 54);

    // The rectangle comes from the size in the content and the pixels from a separate field, so
    // both are tested. The clip that rounds the corners must be undone by restore(), or the texts
    // below would be cut to the picture.
    if (layout.featureImage && !input.featureImage.isNull()) {
        p.save();
        QPainterPath clip;
        clip.addRoundedRect(*layout.featureImage, 32, 32);
        p.setClipPath(clip);
        p.drawImage(*layout.featureImage, input.featureImage);
        p.restore();
    }

    drawFitted(p, input.content.result, layout.result, 900, kWhite);
    if (layout.detail) {
        drawFitted(p, layout.detailText, *layout.detail, 600, white(0.62));
    }
    for (std::size_t i = 0; i < layout.statCenters.size(); ++i) {
        // layoutShareCard makes one centre for each stat in the same order, which is what lets one
        // index serve both lists.
        drawPill(p, input.content.stats[qsizetype(i)], layout.statCenters[i], withAlpha(c.c1, 0.16),
                 white(0.12));
    }

    drawCentredLine(p, QStringLiteral("FATE DECIDED. NOW GO DO THE THING."), cardFont(23, 900, 2.1),
                    white(0.6), QPointF(540, 1162));
    drawCentredLine(p, makerDomain() + QStringLiteral("  ·  ") + QString::fromUtf8(build::kMotto),
                    cardFont(21, 600), white(0.34), QPointF(540, 1225));
    // The painter is ended before the image is handed out, as it must not be active on an image
    // that is being returned.
    p.end();
    return image;
}

} // namespace velmora
