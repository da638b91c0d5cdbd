/*
 * Stateless rules that turn sizes, a place or a destination into layout numbers and display text.
 * The size functions take a ready-made compact flag, while the grid functions go by the width of
 * the card.
 */
#include "app/adventure/adventure_screen_rules.h"

#include <QStringList>

#include <algorithm>

namespace velmora::adventure_screen {

bool isCompact(double height, double textScale) {
    return height < 620 || (height < 760 && textScale > 1.15);
}

bool isWide(double width, double height, double textScale) {
    return width >= kWideFrom && !isCompact(height, textScale);
}

double introTitleSize(bool compact) { return compact ? 27 : 32; }
double introTextSize(bool compact) { return compact ? 14 : 16; }
double findButtonHeight(bool compact) { return compact ? 56 : 60; }
double suggestionBoxMaxHeight(bool compact) { return compact ? 168 : 210; }

int placeColumns(double cardWidth) { return cardWidth >= kWideFrom ? 3 : 1; }
int maxPlaces(double cardWidth) { return cardWidth >= kWideFrom ? 6 : 4; }

// Gaps lie between columns, so 760 wide with 3 columns gives (760 - 20) / 3, about 246.7. At least
// one column is assumed to avoid dividing by zero, and a card narrower than its gaps gives 0.
double placeCellWidth(double cardWidth, int columns) {
    columns = std::max(1, columns);
    return std::max(0.0, (cardWidth - kGridGap * (columns - 1)) / columns);
}

QString placeMeta(const NearbyAdventurePlace& place) {
    QStringList parts;
    if (!place.category.isEmpty()) {
        parts << place.category;
    }
    if (place.rating) {
        QString rating = QStringLiteral("★ ") + QString::number(*place.rating, 'f', 1);
        // The review count is shown as part of the rating, so a place without a rating shows no
        // count either.
        if (place.reviewCount) {
            rating += QStringLiteral(" (%1)").arg(*place.reviewCount);
        }
        parts << rating;
    }
    if (place.priceLevel && *place.priceLevel > 0) {
        // One sign per price level, at most four: level 2 gives "$$" and level 7 gives "$$$$".
        parts << QString(static_cast<qsizetype>(std::min<qint64>(*place.priceLevel, 4)), u'$');
    }
    if (place.openNow) {
        parts << (*place.openNow ? QStringLiteral("OPEN") : QStringLiteral("CLOSED"));
    }
    return parts.join(QStringLiteral("  ·  "));
}

bool feelsGardenish(const QString& destination) {
    const QString lower = destination.toLower();
    for (const char* word : {"japan", "kyoto", "tokyo", "san francisco"}) {
        if (lower.contains(QLatin1String(word))) {
            return true;
        }
    }
    // Compared whole, because a substring test would also match a word such as "transfer".
    return lower == QStringLiteral("sf");
}

QString sessionToken(qint64 epochMicros, quint32 random) {
    return QString::number(epochMicros) + QLatin1Char('-') + QString::number(random);
}

} // namespace velmora::adventure_screen
