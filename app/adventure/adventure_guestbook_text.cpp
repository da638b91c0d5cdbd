/*
 * Builds the display and share strings for a guestbook entry from its arguments alone; the card
 * title and the share detail both draw their rating through stars().
 */
#include "app/adventure/adventure_guestbook_text.h"

#include <algorithm>

namespace velmora::adventure_guestbook_text {

QString stars(int rating) {
    // A negative rating must not reach QString as a length, so -2 gives an empty string.
    return QString(std::max(0, rating), QChar(0x2605));
}

QString cardTitle(const AdventureGuestbookEntry& entry) {
    return entry.displayName + QStringLiteral("  ") + stars(entry.rating);
}

QString shareDetail(const QString& placeName, int rating) {
    return placeName + QStringLiteral(" \u00B7 ") + stars(rating);
}

QString shareStatistic(const AdventureGuestbookEntry& entry) {
    using namespace std::chrono;
    // Rounding down keeps a time before 1970 on its own day instead of the following one.
    const year_month_day date{floor<days>(entry.createdAt)};
    return entry.displayName + QStringLiteral(" \u00B7 ") +
           QStringLiteral("%1/%2/%3")
               .arg(unsigned(date.month()))
               .arg(unsigned(date.day()))
               .arg(int(date.year()));
}

QString starTooltip(int stars) {
    return QString::number(stars) +
           (stars > 1 ? QStringLiteral(" stars") : QStringLiteral(" star"));
}

} // namespace velmora::adventure_guestbook_text
