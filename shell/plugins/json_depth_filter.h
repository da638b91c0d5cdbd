#pragma once

#include <QByteArray>

namespace velmora::shell {

// The preferences file holds flat values; nothing legitimate nests this deep.
inline constexpr int kMaxPreferencesJsonDepth = 64;

// Removes each member of a top-level JSON object whose value nests deeper than
// `maxDepth` (the object itself counting as one), so that the recursive JSON
// reader after it stays shallow and the other members survive. Anything that
// is not an object with a too-deep member comes back unchanged, for the reader
// to judge.
QByteArray dropTooDeepMembers(const QByteArray& json, int maxDepth = kMaxPreferencesJsonDepth);

} // namespace velmora::shell
