/*
 * Finds an actor's model file and parses it into a scene with its clips. load asks
 * resolveActorSource, which walks the candidate paths and tries the user directories and then the
 * embedded assets for each one. No state is kept between calls, and every failure ends as an empty
 * optional.
 */
#include "app/quest/stage/quest_actor_source.h"

#include "app/platform/channel_client.h"
#include "engine/channel_names.h"

#include "scene3d/loaders/gltf_loader.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace velmora {

namespace {

// A file that cannot be opened and an empty file give the same result, so callers test only for
// emptiness.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name is taken by value because the coroutine still needs it after suspending. An empty reply
// counts as no directory.
QCoro::Task<std::optional<QString>> userDirectory(QString method) {
    try {
        const QCborValue reply =
            co_await invokeChannel(QString::fromLatin1(engine::channels::kPathProvider), method);
        if (reply.isString() && !reply.toString().isEmpty()) {
            co_return reply.toString();
        }
    } catch (const std::exception&) {
        // A directory the platform cannot give is left out.
    }
    co_return std::nullopt;
}

} // namespace

QString ResolvedQuestAsset::displayName() const {
    const std::optional<QString>& path = filePath ? filePath : assetPath;
    if (!path) {
        return QStringLiteral("unknown");
    }
    return path->section(QLatin1Char('/'), -1);
}

// Tells the fallback models by their folder; the battle scene plays no clip on these.
bool ResolvedQuestAsset::isRigged() const {
    return filePath.value_or(assetPath.value_or(QString())).contains(QLatin1String("/rigged/"));
}

// For "spark_sage_v2" and "attack" this gives animations/spark_sage_v2_attack.glb,
// animations/spark_sage_v2_idle.glb and rigged/spark_sage_v2.glb. For "idle" the first is left
// out, since it would repeat the second.
QStringList QuestAssetActorSource::candidates(const QString& actorKey, const QString& clip) {
    QStringList list;
    if (clip != QLatin1String("idle")) {
        list << QStringLiteral("animations/%1_%2.glb").arg(actorKey, clip);
    }
    list << QStringLiteral("animations/%1_idle.glb").arg(actorKey) << QStringLiteral("rigged/%1.glb").arg(actorKey);
    return list;
}

QCoro::Task<std::optional<QString>> QuestAssetActorSource::resolveQuestAssetFilePath(QString name) {
    std::vector<QString> directories;
    // Application support comes before documents, so its file wins when both hold the same name.
    for (const char* method : {"applicationSupportDirectory", "documentsDirectory"}) {
        if (auto directory = co_await userDirectory(QString::fromLatin1(method))) {
            directories.push_back(*directory);
        }
    }
    for (const QString& directory : directories) {
        const QString path = directory + QStringLiteral("/") + kModelFolder + name;
        if (QFileInfo(path).isFile()) {
            co_return path;
        }
    }
    co_return std::nullopt;
}

std::optional<QString> QuestAssetActorSource::resolveMeshyAsset(const QString& name) {
    const QString path = kModelFolder + name;
    // The ":/" prefix reads from the Qt resources. The returned path lacks it, and load puts it
    // back.
    if (readAll(QStringLiteral(":/") + path).isEmpty()) {
        return std::nullopt;
    }
    return path;
}

QCoro::Task<std::optional<ResolvedQuestAsset>> QuestAssetActorSource::resolveActorSource(QString actorKey,
                                                                                          QString clip) {
    // The candidate order outranks the place: an embedded file for the exact clip wins over a
    // user's idle file.
    for (const QString& candidate : candidates(actorKey, clip)) {
        if (auto file = co_await resolveQuestAssetFilePath(candidate)) {
            co_return ResolvedQuestAsset{*file, std::nullopt};
        }
        if (auto asset = resolveMeshyAsset(candidate)) {
            co_return ResolvedQuestAsset{std::nullopt, *asset};
        }
    }
    co_return std::nullopt;
}

QString QuestAssetActorSource::flatImagePath(const QString& actorKey) {
    return QStringLiteral("assets/quest_roll/meshy/refine/%1_alpha.png").arg(actorKey);
}

QCoro::Task<std::optional<QuestLoadedModel>> QuestAssetActorSource::load(QString actorKey, QString clip) {
    const std::optional<ResolvedQuestAsset> source = co_await resolveActorSource(actorKey, clip);
    if (!source) {
        co_return std::nullopt;
    }
    // Exactly one path is set, so without a file path the asset path can be dereferenced.
    const QByteArray bytes = readAll(source->filePath ? *source->filePath : QStringLiteral(":/") + *source->assetPath);
    std::string error;
    auto gltf = scene3d::GLTFLoader().parseGltf(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size()), &error);
    // A file that does not parse ends the load; later candidates are not tried.
    if (!gltf || !gltf->scene) {
        qWarning().noquote() << "[QuestRoll3dStage]" << actorKey << "/" << clip << "failed:" << QString::fromStdString(error);
        co_return std::nullopt;
    }
    co_return QuestLoadedModel{std::move(gltf->scene), std::move(gltf->animations), *source};
}

} // namespace velmora
