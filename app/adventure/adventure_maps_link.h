#pragma once

#include <QString>

namespace velmora::adventure_maps {

// The public maps web search; the path and the query keys are fixed.
inline const QString kSearchPrefix =
    QStringLiteral("https://www.google.com/maps/search/?api=1&query=");

// Whether a stored link is one the app hands to the browser: a well-formed
// http or https URL with a host, nothing else (no other scheme, no spaces or
// control characters, no credentials).
bool isOpenableLink(const QString& link);

// UTF-8 percent-encoding of everything but letters, digits and - _ . ! ~ * ' ( ).
QString encodeUriComponent(const QString& text);

// "<label> in <destination>".
QString searchQuery(const QString& destination, const QString& label);

// What opening a place or an activity opens: its own link when that is
// openable, otherwise (missing, empty or malformed) a maps search for the
// label in the destination. A malformed link is never opened.
QString urlToOpen(const QString& destination, const QString& label, const QString& link);

} // namespace velmora::adventure_maps
