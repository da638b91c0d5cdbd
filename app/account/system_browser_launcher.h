#pragma once

#include <QCoroTask>
#include <QUrl>

namespace velmora {

// Opens an authorization address in the user's browser through the shell's
// system-browser plugin; false when the plugin refused or could not open it.
QCoro::Task<bool> openInSystemBrowser(QUrl address);

// Opens one of the identity service's pages (the account deletion page) in
// the user's browser through the shell's link opener; false when it did not.
QCoro::Task<bool> openAccountPage(QUrl address);

} // namespace velmora
