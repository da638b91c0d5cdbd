#include "app/account/app_platform.h"

#include <QDebug>

namespace velmora {

QCoro::Task<void> initializeAppPlatform() {
    static bool started = false;
    if (!started) {
        started = true;
        qInfo().noquote() << "[AppPlatform] No account layer in this build; the account stays offline.";
    }
    co_return;
}

bool hasAppPlatformStoredAccount() { return false; }

} // namespace velmora
