/*
 * Finds a font size by trying sizes from the maximum downward and returning the first at which the
 * text fits. A single line is measured by its advance, several lines by wrapping them in a real
 * layout at the given width.
 */
#include "app/ui/effects/fit_font_size.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace velmora::effects {
namespace {

constexpr double kSmallest = 11.0;

int wrappedLineCount(const QString& text, const QFont& font, double width, int limit) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // One more than allowed is enough to know it does not fit.
        if (++lines > limit) {
            break;
        }
    }
    layout.endLayout();
    return lines;
}

bool fits(const QString& text, const QFont& font, double width, int maxLines) {
    // A limit of zero or less is treated as one line.
    if (maxLines <= 1) {
        return QFontMetricsF(font).horizontalAdvance(text) <= width - 4.0;
    }
    return wrappedLineCount(text, font, width, maxLines) <= maxLines;
}

} // namespace

double fitFontSize(const QString& text, double availableWidth, double maxFontSize, int maxLines,
                   const QFont& base) {
    if (!std::isfinite(availableWidth) || availableWidth <= 0.0) {
        return maxFontSize;
    }
    QFont font = base;
    font.setWeight(QFont::Black);
    // Pixel sizes are whole numbers in Qt; a fractional maximum is laid out rounded.
    for (double size = maxFontSize; size > kSmallest; size -= 1.0) {
        // Measuring uses the rounded size, but the caller gets the unrounded one: a maximum of
        // 20.5 is tested at 21 px and returned as 20.5, and the next try is 19.5, tested at 20.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
        if (fits(text, font, availableWidth, maxLines)) {
            return size;
        }
    }
    // Returned without a fit test, so the text may still be too long here. A maximum of 11 or less
    // also ends up here.
    return kSmallest;
}

} // namespace velmora::effects
