/*
 * Checks an asset path against a strict pattern, looks it up among the embedded resources and
 * returns a qrc URL, or nothing when either step fails.
 */
#include "shell/plugins/sound_assets.h"

#include <QFile>
#include <QRegularExpression>

namespace velmora::shell {

std::optional<QUrl> resolveSoundAsset(const QString& assetPath) {
    // A dot must stand between name characters, so "../x", "/x" and "a//b" do not match.
    static const QRegularExpression kPlainPath(QStringLiteral(
        "^[A-Za-z0-9_-]+(?:\\.[A-Za-z0-9_-]+)*(?:/[A-Za-z0-9_-]+(?:\\.[A-Za-z0-9_-]+)*)*$"));
    if (!kPlainPath.match(assetPath).hasMatch()) {
        return std::nullopt;
    }
    const QString resource = QLatin1String(kAssetResourceRoot) + assetPath;
    if (!QFile::exists(resource)) {
        return std::nullopt;
    }
    // The resource path already starts with a colon: "sfx/drop-coin.mp3" becomes
    // "qrc:/assets/sfx/drop-coin.mp3".
    return QUrl(QStringLiteral("qrc") + resource);
}

} // namespace velmora::shell
