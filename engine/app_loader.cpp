/*
 * Looks for the library in each search folder, loads the first match and resolves the entry point
 * by name. The members that publish the result are filled only after both steps succeed, so
 * callers should test load() before using entryPoint(). Each failure leaves its reason in the
 * error string.
 */
#include "engine/app_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace velmora::engine {

AppLoader::AppLoader(QString libraryBaseName) : _baseName(std::move(libraryBaseName)) {}

// QML types and static objects of App may still be alive while the application
// object winds down; ~QLibrary leaves the library mapped (only unload() would not).
AppLoader::~AppLoader() = default;

QStringList AppLoader::searchDirectories() const {
    QStringList dirs;
    dirs << QCoreApplication::applicationDirPath();
#ifdef VELMORA_BUILD_TREE_BIN_DIR
    const QString buildTree = QStringLiteral(VELMORA_BUILD_TREE_BIN_DIR);
    // Running from the build tree makes both folders the same, and the check avoids listing it
    // twice.
    if (!dirs.contains(buildTree)) {
        dirs << buildTree;
    }
#endif
    return dirs;
}

QString AppLoader::loadedPath() const { return _library ? _library->fileName() : QString(); }

bool AppLoader::load() {
    // Cleared first, so a failed reload cannot leave an old entry point behind.
    _entry = nullptr;
    QString candidate;
    for (const QString& dir : searchDirectories()) {
        // The base name "App" becomes libApp.so.
        const QString path = QDir(dir).filePath(QStringLiteral("lib%1.so").arg(_baseName));
        if (QFileInfo::exists(path)) {
            candidate = path;
            break;
        }
    }
    if (candidate.isEmpty()) {
        _error = QStringLiteral("The App library (lib%1.so) was not found in: %2")
                     .arg(_baseName, searchDirectories().join(QStringLiteral(", ")));
        return false;
    }
    auto library = std::make_unique<QLibrary>(candidate);
    if (!library->load()) {
        _error = QStringLiteral("The App library could not be loaded: %1").arg(library->errorString());
        return false;
    }
    auto entry = reinterpret_cast<AppEntryPoint>(library->resolve(kAppEntryPointName));
    if (entry == nullptr) {
        _error = QStringLiteral("The App library %1 has no entry point %2")
                     .arg(candidate, QString::fromLatin1(kAppEntryPointName));
        // Destroying a QLibrary does not unmap it, so the rejected library is unloaded explicitly.
        library->unload();
        return false;
    }
    _library = std::move(library);
    _entry = entry;
    _error.clear();
    return true;
}

} // namespace velmora::engine
