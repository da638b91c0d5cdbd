/*
 * Picks the URL to open for a place: its own link when that passes the checks, otherwise a search
 * for the label in the destination.
 */
#include "app/adventure/adventure_maps_link.h"

#include <QUrl>

#include <algorithm>

namespace velmora::adventure_maps {

bool isOpenableLink(const QString& link) {
    if (link.isEmpty() || std::any_of(link.cbegin(), link.cend(), [](QChar c) {
            return c.isSpace() || c.category() == QChar::Other_Control;
        })) {
        return false;
    }
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // User info is refused because text before an "@" can look like the host while the real host
    // comes after it.
    return url.isValid() && (scheme == QStringLiteral("https") || scheme == QStringLiteral("http")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty();
}

QString encodeUriComponent(const QString& text) {
    // The listed characters stay as they are; a space becomes %20 and "&" becomes %26, so a label
    // containing "&" cannot split the query.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!~*'()")));
}

QString searchQuery(const QString& destination, const QString& label) {
    return label + QStringLiteral(" in ") + destination;
}

QString urlToOpen(const QString& destination, const QString& label, const QString& link) {
    if (isOpenableLink(link)) {
        return link;
    }
    return kSearchPrefix + encodeUriComponent(searchQuery(destination, label));
}

} // namespace velmora::adventure_maps
