#pragma once

#include "app/dice/dice_roll_outcome.h"
#include "app/dice/dice_spec.h"
#include "app/tactile/gesture_strength.h"
#include "app/tactile/outcome_entropy.h"

#include <QFuture>
#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

namespace velmora {

class Dice3dStageHandle;

// A screen's handle on its 3D dice table: draws every roll's outcome from
// secure entropy before the stage sees it, and forwards set changes,
// pick-up and camera reset to the mounted stage (nothing without one).
class Dice3dController : public QObject {
    Q_OBJECT

public:
    explicit Dice3dController(QObject* parent = nullptr);
    // For tests: a chosen entropy.
    explicit Dice3dController(std::unique_ptr<OutcomeEntropy> entropy, QObject* parent = nullptr);
    ~Dice3dController() override;

    // Fails with "3D dice are not mounted" without a stage; throws
    // Dice3dStateError "3D dice are still loading" before the stage is ready.
    // A busy stage hands back the current throw's result.
    QFuture<DiceRollOutcome> roll(const DiceSpec& spec,
                                  std::optional<GestureStrength> gesture = std::nullopt,
                                  bool reducedMotion = false);
    void show(const DiceSpec& spec);
    // Points are normalised to -1..1 (x left to right, y top to bottom).
    void beginPickup(QPointF point);
    void movePickup(QPointF point);
    void releasePickupForRoll();
    void cancelPickup();
    void resetView();
    bool isReady() const;
    bool isMounted() const { return _stage != nullptr; }
    void dispose();
    bool isDisposed() const { return _disposed; }

    // Used by the stage only.
    void attach(Dice3dStageHandle* stage);
    void detach(Dice3dStageHandle* stage);
    // The stage reports phase, readiness, pick-up and reveals.
    void notifyListeners();

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<OutcomeEntropy> _entropy;
    Dice3dStageHandle* _stage = nullptr;
    bool _disposed = false;
};

} // namespace velmora
