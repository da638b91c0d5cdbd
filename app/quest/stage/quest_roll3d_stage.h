#pragma once

#include "app/quest/stage/quest_stage_moments.h"
#include "app/ui/surface/surface_view.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

class QuestBattleScene;

// The quest's 3D battle stage: the battle room with the hero on the left and
// the villain on the right, each playing the clip of the current moment. The
// host sets the actors, the moment and its serial; every new serial loads
// both actors again. QML lays the flat stage over it while actorsShown is
// false (dimmed) or modelsMissing is true (in full).
class QuestRoll3dStage : public SurfaceView {
    Q_OBJECT
    QML_ELEMENT
    // {assetKey, name, emoji, accentColor}
    Q_PROPERTY(QVariantMap hero READ hero WRITE setHero NOTIFY descriptionChanged)
    Q_PROPERTY(QVariantMap villain READ villain WRITE setVillain NOTIFY descriptionChanged)
    Q_PROPERTY(QString moment READ moment WRITE setMoment NOTIFY descriptionChanged)
    Q_PROPERTY(int momentSerial READ momentSerial WRITE setMomentSerial NOTIFY descriptionChanged)
    Q_PROPERTY(bool actorsShown READ actorsShown NOTIFY sceneChanged)
    Q_PROPERTY(bool modelsMissing READ modelsMissing NOTIFY sceneChanged)
    Q_PROPERTY(int loadGeneration READ loadGeneration NOTIFY sceneChanged)
    Q_PROPERTY(QString diagnostics READ diagnostics NOTIFY sceneChanged)

public:
    explicit QuestRoll3dStage(QQuickItem* parent = nullptr);
    ~QuestRoll3dStage() override;

    QVariantMap hero() const;
    void setHero(const QVariantMap& actor);
    QVariantMap villain() const;
    void setVillain(const QVariantMap& actor);
    QString moment() const { return _description.moment; }
    void setMoment(const QString& moment);
    int momentSerial() const { return _description.momentSerial; }
    void setMomentSerial(int serial);

    bool actorsShown() const;
    bool modelsMissing() const;
    int loadGeneration() const;
    QString diagnostics() const;
    QuestBattleScene* battleScene() const { return _scene.get(); }

    static QVariantMap actorMap(const QuestRoll3dActor& actor);
    static QuestRoll3dActor actorFrom(const QVariantMap& map);

Q_SIGNALS:
    void descriptionChanged();
    void sceneChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setUp(scene3d::WebGLRenderer& renderer);
    void describe(const QuestStageDescription& description);
    void startLoad();
    void onPointer(const SurfacePointerEvent& event);
    double aspect() const;

    QuestStageDescription _description;
    std::unique_ptr<QuestBattleScene> _scene;
    QSize _viewSize;
    // Coalesces the field changes of one host update into one load.
    bool _loadQueued = false;
};

} // namespace velmora
