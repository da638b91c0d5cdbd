#pragma once

#include "app/services/share_card_layout.h"

#include <QFont>
#include <QImage>

namespace velmora {

// Paints result cards with QPainter after layoutShareCard's geometry.
class ShareCardPainter {
public:
    struct Input {
        ShareCardContent content;
        ShareCardColors colors;
        QImage logo;         // may be null: the badge square stays empty
        QImage featureImage; // may be null
    };

    // A 1080 x 1350 ARGB image.
    static QImage render(const Input& input);

    // The fitted-text rules with the real fonts: lines of at most `width`,
    // line height 1.02, at most 3 lines with "…" where the text is cut.
    static QFont cardFont(double pixelSize, int weight, double letterSpacing = 0);
    static QStringList fittedLines(const QString& text, const QFont& font, double width);
    static double fittedHeight(const QString& text, double size, int weight, double width);
    static double fittedSize(const QString& text, const FittedTextSpec& spec, int weight);
};

} // namespace velmora
