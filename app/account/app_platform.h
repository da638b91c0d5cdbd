#pragma once

#include <QCoroTask>

namespace velmora {

// Starts the player-account runtime once; never fails towards its caller.
QCoro::Task<void> initializeAppPlatform();

// Whether the account runtime knows a recoverable signed-in account.
bool hasAppPlatformStoredAccount();

} // namespace velmora
