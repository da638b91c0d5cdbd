#pragma once

#include <QString>

namespace velmora {

// Whether the server refused a request or could not be used at all.
enum class AppPlatformOutcomeClass { refused, unavailable };

QString memberName(AppPlatformOutcomeClass outcome);
// "AppPlatformOutcomeClass." followed by the member name.
QString toString(AppPlatformOutcomeClass outcome);

} // namespace velmora
