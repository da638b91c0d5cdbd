#pragma once

#include "scene3d/animation/animation_clip.h"
#include "scene3d/objects/group.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// Where an actor's model comes from: a user file (absolute path) or an
// application asset ("assets/quest_roll/meshy/..."); exactly one is set.
struct ResolvedQuestAsset {
    std::optional<QString> filePath;
    std::optional<QString> assetPath;

    QString displayName() const;
    bool isRigged() const;
};

// A freshly parsed model file: its scene, its clips and where it came from.
struct QuestLoadedModel {
    std::unique_ptr<scene3d::Group> scene;
    std::vector<std::shared_ptr<scene3d::AnimationClip>> animations;
    ResolvedQuestAsset source;
};

// Finds and parses the model file for an actor and a clip. Asynchronous: the
// battle stage may be rebuilt or asked for another moment before it ends.
class QuestActorSource {
public:
    virtual ~QuestActorSource() = default;
    // None when no candidate exists or the file cannot be parsed.
    virtual QCoro::Task<std::optional<QuestLoadedModel>> load(QString actorKey, QString clip) = 0;
};

// The application's models: user files under the application-support and
// the documents directories first, then the embedded assets.
class QuestAssetActorSource : public QuestActorSource {
public:
    static inline const QString kModelFolder = QStringLiteral("assets/quest_roll/meshy/");

    QCoro::Task<std::optional<QuestLoadedModel>> load(QString actorKey, QString clip) override;

    // Paths below the model folder, the specific clip first, the rigged model last.
    static QStringList candidates(const QString& actorKey, const QString& clip);
    // The first existing "<dir>/assets/quest_roll/meshy/<name>" of the two
    // user directories, asked for anew on every call; none otherwise.
    static QCoro::Task<std::optional<QString>> resolveQuestAssetFilePath(QString name);
    static std::optional<QString> resolveMeshyAsset(const QString& name);
    static QCoro::Task<std::optional<ResolvedQuestAsset>> resolveActorSource(QString actorKey, QString clip);
    // The flat picture of an actor, among the application assets.
    static QString flatImagePath(const QString& actorKey);
};

} // namespace velmora
