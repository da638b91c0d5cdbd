#pragma once

#include <QString>

namespace velmora {

// The server function families whose failures are classified.
enum class AppPlatformRpcFamily { identity, claim, progress };

QString memberName(AppPlatformRpcFamily family);
// "AppPlatformRpcFamily." followed by the member name.
QString toString(AppPlatformRpcFamily family);

} // namespace velmora
