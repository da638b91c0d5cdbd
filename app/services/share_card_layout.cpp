/*
 * Works out where everything on the share card goes, without painting, and builds the colours,
 * file name and texts that go with it. layoutShareCard settles the top of the card first and
 * places each lower block from the one above, so a shift of the panel top carries on to the result
 * and the detail. Shrinking text to its box is left to fitTextSize, which is handed its measuring
 * function and so needs no fonts here.
 */
#include "app/services/share_card_layout.h"

#include <velmora/build_settings.h>

#include <QUrl>

#include <algorithm>

namespace velmora {

QColor mixColors(const QColor& a, const QColor& b, double t) {
    const auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF())), float(lerp(a.greenF(), b.greenF())),
                            float(lerp(a.blueF(), b.blueF())), float(lerp(a.alphaF(), b.alphaF())));
}

QColor withAlpha(const QColor& color, double alpha) {
    QColor copy = color;
    copy.setAlphaF(float(alpha));
    return copy;
}

ShareCardColors ShareCardColors::fromList(const QList<QColor>& colors) {
    ShareCardColors result;
    result.c1 = colors.isEmpty() ? QColor::fromRgba(0xFF7C4DFF) : colors[0];
    result.c2 = colors.size() >= 2 ? colors[1] : withAlpha(result.c1, 0.72);
    // Both missing colours derive from c1, so a list of two still gets its c3 from the first
    // colour, moved 26 % towards white.
    result.c3 = colors.size() >= 3 ? colors[2] : mixColors(result.c1, QColor(Qt::white), 0.26);
    return result;
}

ShareCardLayout layoutShareCard(const ShareCardContent& content) {
    ShareCardLayout layout;
    const QString eyebrow = content.eyebrow.trimmed();
    const bool pill = !eyebrow.isEmpty();
    if (pill) {
        layout.eyebrowCenter = QPointF(540, 201);
        layout.eyebrowText = eyebrow.toUpper();
    }
    // Without a pill the title and the panel move up into its place.
    layout.titleCenter = QPointF(540, pill ? 264 : 220);
    const double top = pill ? 320 : 280;
    layout.panel = QRectF(QPointF(64, top), QPointF(1016, 1080));

    double resultY = 0;
    double detailY = 0;
    const bool hasStats = !content.stats.isEmpty();
    if (content.featureImageSize && content.featureImageSize->width() > 0 &&
        content.featureImageSize->height() > 0) {
        const QSizeF size = *content.featureImageSize;
        const double maxHeight = hasStats ? 410 : 470;
        // The smaller ratio keeps the picture within both limits. With a pill and no stats, a 1000
        // x 500 picture gets min(0.824, 0.94), is drawn 824 x 412 at (128, 354), and the result is
        // centred at 766 + 66 = 832.
        const double k = std::min(824 / size.width(), maxHeight / size.height());
        const QSizeF drawn = size * k;
        layout.featureImage = QRectF(QPointF((1080 - drawn.width()) / 2, top + 34), drawn);
        resultY = layout.featureImage->bottom() + 66;
        detailY = resultY + 92;
        layout.result = {QPointF(540, resultY), 76, 150, 890, 38};
    } else {
        resultY = top + 270;
        detailY = resultY + 138;
        layout.result = {QPointF(540, resultY), 92, 230, 890, 38};
    }

    if (content.detail && !content.detail->trimmed().isEmpty()) {
        layout.detailText = content.detail->trimmed();
        layout.detail = FittedTextSpec{QPointF(540, detailY), 29, 88, 850, 20};
    }
    if (hasStats) {
        // Stats start at 960 or lower: a text-only card with a pill has its detail at 728, and 728
        // + 76 = 804 is raised to 960.
        double y = std::max(detailY + 76, 960.0);
        for (qsizetype i = 0; i < content.stats.size(); ++i, y += 58) {
            layout.statCenters.emplace_back(540, y);
        }
    }
    return layout;
}

double fitTextSize(const QString& text, const FittedTextSpec& spec,
                   const TextHeightMeasure& measure) {
    double size = spec.startSize;
    // The minimum is tested before the step, so a start of 29 with a minimum of 20 ends at 19 if
    // nothing fits.
    while (measure(text, size, spec.width) > spec.maxHeight && size > spec.minSize) {
        size -= 2;
    }
    return size;
}

QString shareCardType(const QString& title) {
    QString type;
    bool pendingSeparator = false;
    for (const QChar c : title.toLower()) {
        const bool keep = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                          (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (keep) {
            // A separator is written only once another kept character follows, so runs collapse
            // and none stands at either end: " Yes / No? " gives "yes_no".
            if (pendingSeparator && !type.isEmpty()) {
                type += QLatin1Char('_');
            }
            pendingSeparator = false;
            type += c;
        } else {
            pendingSeparator = true;
        }
    }
    return type.isEmpty() ? QStringLiteral("decision_result") : type;
}

QString shareCardFileName(const QString& title) {
    return QStringLiteral("velmora-") + shareCardType(title) + QStringLiteral(".png");
}

QString makerUrl() {
    return QString::fromUtf8(build::kMakerUrl);
}

QString makerDomain() {
    const QUrl url(makerUrl());
    // An address without a scheme parses as a path and has no host; it is then returned whole.
    return url.host().isEmpty() ? makerUrl() : url.host();
}

namespace {

QString madeWithLine() {
    return QStringLiteral("Made with Velmora · ") + makerUrl();
}

} // namespace

QString composeShareText(const QString& title, const QString& result,
                         const std::optional<QString>& detail) {
    QString text = title + QStringLiteral(": ") + result;
    if (detail && !detail->trimmed().isEmpty()) {
        text += QStringLiteral(" — ") + detail->trimmed();
    }
    return text + QStringLiteral("\n\n") + madeWithLine();
}

QString composeButtonShareText(const QString& title, const QString& result,
                               const std::optional<QString>& detail) {
    QString text = title + QStringLiteral(": ") + result;
    if (detail) {
        text += QStringLiteral(" — ") + *detail;
    }
    return text + QStringLiteral("\n\n") + madeWithLine();
}

} // namespace velmora
