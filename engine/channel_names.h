/*
 * Defines the channel names as compile-time constants, so both sides use identical text. Messenger
 * finds handlers by exact string match, so a call under a different spelling is answered with "not
 * implemented". The text is compiled into each user, so after changing a name, rebuild both the
 * shell and the App library.
 */
#pragma once

// Channel names shared by the shell's plugins and the App library's clients.
namespace velmora::engine::channels {
inline constexpr char kSound[] = "velmora/sound";
inline constexpr char kFileSelector[] = "velmora/file_selector";
inline constexpr char kMobileAnalytics[] = "velmora/mobile_analytics";
inline constexpr char kAnalyticsCore[] = "velmora/analytics_core";
inline constexpr char kCrashReporting[] = "velmora/crash_reporting";
inline constexpr char kGlSurface[] = "velmora/gl_surface";
inline constexpr char kBrowserAuthorization[] = "velmora/browser_authorization";
inline constexpr char kSecureStorage[] = "velmora/secure_storage";
inline constexpr char kOpenIdClient[] = "velmora/openid_client";
inline constexpr char kPackageInfo[] = "velmora/package_info";
inline constexpr char kPathProvider[] = "velmora/path_provider";
inline constexpr char kShareSheet[] = "velmora/share_sheet";
inline constexpr char kPreferences[] = "velmora/preferences";
inline constexpr char kUrlLauncher[] = "velmora/url_launcher";
inline constexpr char kWebView[] = "velmora/web_view";
inline constexpr char kWindowRaise[] = "velmora/window_raise";
} // namespace velmora::engine::channels
