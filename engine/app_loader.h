#pragma once

#include "engine/export.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

namespace velmora::engine {

class ViewHost;

// The one C entry point App exports. Returns 0 when start-up has begun.
using AppEntryPoint = int (*)(ViewHost* host);
inline constexpr char kAppEntryPointName[] = "velmora_app_main";

// Finds the App library beside the executable (or in the build tree) and
// resolves its entry point. Failures come back as one readable line.
class VELMORA_ENGINE_EXPORT AppLoader {
public:
    explicit AppLoader(QString libraryBaseName = QStringLiteral("App"));
    ~AppLoader();
    AppLoader(const AppLoader&) = delete;
    AppLoader& operator=(const AppLoader&) = delete;

    // Folders searched, in order.
    QStringList searchDirectories() const;
    bool load();
    AppEntryPoint entryPoint() const { return _entry; }
    const QString& errorString() const { return _error; }
    QString loadedPath() const;

private:
    QString _baseName;
    std::unique_ptr<QLibrary> _library;
    AppEntryPoint _entry = nullptr;
    QString _error;
};

} // namespace velmora::engine
