/*
 * Passes the screen's requests to whichever stage core is attached. Without one, flip fails with a
 * StateError, the queries return false and the other requests do nothing. flip also turns the
 * core's one-time callback into a future that the coroutine awaits.
 */
#include "app/coin/coin3d_controller.h"

#include "app/coin/coin3d_stage_core.h"
#include "app/platform/errors.h"

#include <QCoroFuture>
#include <QPromise>

#include <memory>

namespace velmora {

Coin3dController::Coin3dController(QObject* parent) : QObject(parent) {}

Coin3dController::~Coin3dController() = default;

QCoro::Task<bool> Coin3dController::flip(GestureStrength strength, OutcomeTicket<bool> ticket,
                                         double bend) {
    if (_stage == nullptr) {
        throw StateError("3D coin is not ready");
    }
    // QPromise can't be copied, so the callback shares ownership of it and keeps it alive until
    // the result arrives.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> future = promise->future();
    promise->start();
    // The core may throw here as well, for example when already flipping; the caller meets that at
    // its co_await like the error above.
    _stage->flip(strength, ticket, bend, [promise](std::optional<bool> value, std::string error) {
        if (value) {
            promise->addResult(*value);
        } else {
            promise->setException(std::make_exception_ptr(StateError(error)));
        }
        promise->finish();
    });
    co_return co_await future;
}

void Coin3dController::toss(const GestureStrength& strength) {
    if (_stage != nullptr && _stage->canToss()) {
        _stage->toss(strength);
    }
}

void Coin3dController::holdAim(double aim) {
    if (_stage != nullptr) {
        _stage->holdAim(aim);
    }
}

void Coin3dController::holdBend(double bend) {
    if (_stage != nullptr) {
        _stage->holdBend(bend);
    }
}

void Coin3dController::reset() {
    if (_stage != nullptr) {
        _stage->reset();
    }
}

bool Coin3dController::canToss() const { return _stage != nullptr && _stage->canToss(); }

bool Coin3dController::stageReady() const { return _stage != nullptr && _stage->isReady(); }

void Coin3dController::attachStage(Coin3dStageCore* stage) {
    _stage = stage;
    Q_EMIT changed();
}

void Coin3dController::detachStage(Coin3dStageCore* stage) {
    // The check lets a late detach from an old stage pass without dropping a newer one.
    if (_stage == stage) {
        _stage = nullptr;
    }
}

} // namespace velmora
