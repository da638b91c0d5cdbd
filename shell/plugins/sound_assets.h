#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace velmora::shell {

// The App library embeds its assets under this resource folder.
inline constexpr char kAssetResourceRoot[] = ":/assets/";

// Turns an asset path from the App ("sfx/drop-coin.mp3") into the resource
// URL a player can open. Only plain relative paths inside the assets folder
// are accepted, and only when the resource exists.
std::optional<QUrl> resolveSoundAsset(const QString& assetPath);

} // namespace velmora::shell
