#pragma once

#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_ticket.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

class Coin3dStageCore;

// The coin screen's handle to its stage. Notifies (changed) when a stage
// attaches, the scene becomes ready, a flip starts, a flip is revealed and the
// stage returns to ready.
class Coin3dController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool canToss READ canToss NOTIFY changed)
    Q_PROPERTY(bool stageReady READ stageReady NOTIFY changed)

public:
    explicit Coin3dController(QObject* parent = nullptr);
    ~Coin3dController() override;

    // True for heads, at the reveal. Fails with StateError "3D coin is not
    // ready" without a ready stage, and "3D coin disposed during flip" when
    // the stage goes away first.
    QCoro::Task<bool> flip(GestureStrength strength, OutcomeTicket<bool> ticket, double bend);
    void toss(const GestureStrength& strength);
    void holdAim(double aim);
    void holdBend(double bend);
    void reset();
    bool canToss() const;
    bool stageReady() const;
    Coin3dStageCore* stage() const { return _stage; }

    // Stage binding; only the stage calls these.
    void attachStage(Coin3dStageCore* stage);
    void detachStage(Coin3dStageCore* stage);
    void notifyChanged() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    Coin3dStageCore* _stage = nullptr;
};

} // namespace velmora
