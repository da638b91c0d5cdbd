#pragma once

#include "engine/plugin_registry.h"

#include <QUrl>

#include <functional>

// The system-browser half of sign-in: it opens the identity provider's
// authorization page in the user's own browser, which returns to the app's
// loopback redirect.
namespace velmora::shell {

// Hands an address to the desktop (QDesktopServices, which starts the browser
// without a shell); tests pass their own.
using BrowserOpener = std::function<bool(const QUrl&)>;

void registerSystemBrowserPlugin(engine::PluginRegistrar& registrar, BrowserOpener opener = {});

// https with a host, or http on a loopback host; no user information, nothing
// that is not a plain URL, and a bounded length.
bool isOpenableAuthorizationUrl(const QUrl& url);

} // namespace velmora::shell
