/*
 * Passes rolls, set changes, pick-up gestures and view resets on to the attached stage. The stage
 * pointer is not owned: attach stores it, and detach or dispose clears it, so calls made in
 * between need no check by the caller. A roll is the one call that answers even without a stage,
 * through a future that has already failed.
 */
#include "app/dice/dice3d_controller.h"

#include "app/dice/dice3d_roll_pipeline.h"
#include "app/dice/dice3d_stage_handle.h"
#include "app/dice/dice_outcome_sampling.h"
#include "app/tactile/random_outcome_entropy.h"

#include <QPromise>

namespace velmora {

Dice3dController::Dice3dController(QObject* parent)
    : Dice3dController(std::make_unique<RandomOutcomeEntropy>(), parent) {}

Dice3dController::Dice3dController(std::unique_ptr<OutcomeEntropy> entropy, QObject* parent)
    : QObject(parent), _entropy(std::move(entropy)) {}

Dice3dController::~Dice3dController() = default;

QFuture<DiceRollOutcome> Dice3dController::roll(const DiceSpec& spec,
                                                std::optional<GestureStrength> gesture,
                                                bool reducedMotion) {
    if (!_stage) {
        // No worker stands behind this promise, so it is started, failed and finished by hand; the
        // caller meets the error when it takes the result.
        QPromise<DiceRollOutcome> failed;
        failed.start();
        failed.setException(
            std::make_exception_ptr(Dice3dStateError("3D dice are not mounted")));
        failed.finish();
        return failed.future();
    }
    // Drawn before the stage looks at its state: a refused or merged roll
    // still consumes a ticket.
    OutcomeTicket<DiceRollOutcome> ticket = sampleOutcome(spec, *_entropy);
    // A missing gesture counts as tapStrength. Dice3dStateError leaves this call as a plain
    // exception, not through the future.
    return _stage->rollPipeline().roll(spec, gesture.value_or(tapStrength), reducedMotion,
                                       std::move(ticket));
}

void Dice3dController::show(const DiceSpec& spec) {
    if (_stage) {
        _stage->rollPipeline().changeSpec(spec);
    }
}

void Dice3dController::beginPickup(QPointF point) {
    if (_stage) {
        _stage->rollPipeline().beginPickup(point);
    }
}

void Dice3dController::movePickup(QPointF point) {
    if (_stage) {
        _stage->rollPipeline().movePickup(point);
    }
}

void Dice3dController::releasePickupForRoll() {
    if (_stage) {
        _stage->rollPipeline().releasePickupForRoll();
    }
}

void Dice3dController::cancelPickup() {
    if (_stage) {
        _stage->rollPipeline().cancelPickup();
    }
}

void Dice3dController::resetView() {
    if (_stage) {
        _stage->resetView();
    }
}

bool Dice3dController::isReady() const { return _stage && _stage->isStageReady(); }

void Dice3dController::dispose() {
    _disposed = true;
    _stage = nullptr;
}

void Dice3dController::attach(Dice3dStageHandle* stage) {
    _stage = stage;
    notifyListeners();
}

void Dice3dController::detach(Dice3dStageHandle* stage) {
    // A late detach from a replaced stage must not clear its successor: if B attaches before A
    // detaches, B stays.
    if (_stage == stage) {
        _stage = nullptr;
        notifyListeners();
    }
}

void Dice3dController::notifyListeners() {
    if (!_disposed) {
        Q_EMIT changed();
    }
}

} // namespace velmora
