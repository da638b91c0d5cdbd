/*
 * Turns pointer strokes and taps into coin flips, and a finished flip into what the screen shows.
 * A stroke runs through pointerDown(), pointerMove() and pointerUp(). While the controller can
 * toss, its release only plays with the coin; otherwise it goes through flip() into the coroutine
 * runFlip(), which draws the outcome before the flight and calls showResult() after it. The status
 * text and _flipping together form the screen's state, so a step that alters both does so before
 * changed() is emitted. After close(), a flip still in the air shows nothing.
 */
#include "app/coin/coin_flip_screen_state.h"

#include "app/coin/coin3d_stage_core.h"
#include "app/coin/coin_flip_texts.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/history_service.h"

#include "engine/platform_settings.h"

#include <QDebug>
#include <QLoggingCategory>

namespace velmora {

namespace {
// Off unless asked for (QT_LOGGING_RULES="velmora.coin.debug=true"): the end-to-end test reads it.
Q_LOGGING_CATEGORY(lcCoin, "velmora.coin", QtWarningMsg)
} // namespace

CoinFlipScreenState::CoinFlipScreenState(QObject* parent)
    : QObject(parent), _controller(new Coin3dController(this)),
      _entropy(std::make_unique<RandomOutcomeEntropy>()), _status(coin_texts::kReady) {
    connect(_controller, &Coin3dController::changed, this, &CoinFlipScreenState::changed);
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::reducedMotionChanged, this,
            &CoinFlipScreenState::reducedMotionChanged);
}

// Covers a screen destroyed without an earlier close(); a second call does nothing.
CoinFlipScreenState::~CoinFlipScreenState() { close(); }

bool CoinFlipScreenState::resultShown() const { return coin_texts::resultShown(_flipping, _status); }
bool CoinFlipScreenState::tails() const { return _status == coin_texts::kTails; }
QString CoinFlipScreenState::hint() const { return coin_texts::hint(_flipping, _status); }
QString CoinFlipScreenState::stageLabel() const { return coin_texts::stageLabel(_flipping, _status); }
// An empty status also gives false: a failed flip leaves it behind, with _flipping cleared and no
// result to share.
bool CoinFlipScreenState::shareVisible() const { return !_flipping && _status != coin_texts::kReady && !_status.isEmpty(); }
QString CoinFlipScreenState::title() const { return coin_texts::kTitle; }
QString CoinFlipScreenState::flipAgainLabel() const { return coin_texts::kFlipAgain; }
QString CoinFlipScreenState::roomUnavailableText() const { return coin_texts::kRoomUnavailable; }
QString CoinFlipScreenState::shareEyebrow() const { return CosmeticService::instance().activeTheme().name; }

bool CoinFlipScreenState::reducedMotion() const { return engine::PlatformSettings::instance().reducedMotion(); }

void CoinFlipScreenState::setSurfaceSize(double width, double height) { _surface = QSizeF(width, height); }

std::chrono::microseconds CoinFlipScreenState::strokeElapsed() const {
    // Nanoseconds over 1000 give microseconds, so 16,700,000 ns becomes 16,700. A clock that is
    // not running counts as zero, because QElapsedTimer leaves its elapsed time undefined then.
    return std::chrono::microseconds(_strokeClock.isValid() ? _strokeClock.nsecsElapsed() / 1000 : 0);
}

void CoinFlipScreenState::pointerDown(int pointerId, double x, double y) {
    // One pointer owns the stroke until it is released or cancelled, so a second finger is
    // ignored, as is a press during a flip.
    if (_stroke.tracking() || _flipping) {
        return;
    }
    _stroke.begin(pointerId, QPointF(x, y));
    _strokeClock.start();
}

void CoinFlipScreenState::pointerMove(int pointerId, double x, double y) {
    if (!_stroke.tracking() || _stroke.pointerId() != pointerId || !_strokeClock.isValid()) {
        return;
    }
    // A pull is measured only when a release could start a flip. Otherwise the stroke is still
    // traced, but the hand's bend and aim stay as they are.
    const bool measurePull = !_flipping && !_controller->canToss();
    _stroke.move(QPointF(x, y), strokeElapsed(), _surface, measurePull);
    if (measurePull && _stroke.pulling()) {
        _controller->holdBend(_stroke.depth());
        _controller->holdAim(_stroke.aim(_surface));
    }
}

void CoinFlipScreenState::pointerUp(int pointerId, double x, double y) {
    if (!_stroke.tracking() || _stroke.pointerId() != pointerId || !_strokeClock.isValid()) {
        return;
    }
    // Read before finish(), so both values describe the stroke as the last move left it.
    const bool pulled = _stroke.pulling();
    const double depth = _stroke.depth();
    const GestureTrace trace = _stroke.finish(QPointF(x, y), strokeElapsed(), _surface);
    _strokeClock.invalidate();
    if (_controller->canToss()) {
        // After the result a stroke plays with the coin; it decides nothing.
        _controller->toss(coinSwipeStrength(trace));
        return;
    }
    _controller->holdAim(0.0);
    const CoinFlipLaunch launch = coinFlipLaunch(trace, pulled, depth);
    flip(launch.strength, launch.bend);
}

void CoinFlipScreenState::pointerCancel(int pointerId) {
    if (!_stroke.tracking() || _stroke.pointerId() != pointerId) {
        return;
    }
    // A cancelled stroke flips nothing: the hand returns to zero bend and aim, and the next
    // pointerDown() can begin a new stroke.
    _stroke.clear();
    _strokeClock.invalidate();
    _controller->holdBend(0.0);
    _controller->holdAim(0.0);
}

void CoinFlipScreenState::activate() {
    if (_controller->canToss()) {
        _controller->toss(tapStrength);
        return;
    }
    flip(tapStrength, 0.0);
}

void CoinFlipScreenState::flip(const GestureStrength& strength, double bend) {
    // A QCoro task starts running at once and runFlip() sets _flipping before it first suspends,
    // so a second call right after the first is already turned away here.
    if (_flipping || !_controller->stageReady()) {
        return;
    }
    detach(runFlip(strength, bend), "CoinFlipScreen");
}

QCoro::Task<void> CoinFlipScreenState::runFlip(GestureStrength strength, double bend) {
    // The screen may be deleted while the flight is awaited, so after the await members are
    // touched only once this pointer has been checked.
    QPointer<CoinFlipScreenState> self(this);
    // Set before setStatus() emits changed(), so listeners see the running flip and the emptied
    // status together.
    _flipping = true;
    setStatus(QString());
    _flipStart.emplace();
    _flipStart->start();
    detach(AnalyticsService::instance().logDecisionStarted(coin_texts::kDecisionType,
                                                           coin_texts::kOptionCount),
           "CoinFlipScreen");
    detach(AudioService::instance().playCoinFlip(), "CoinFlipScreen");
    // The outcome is drawn before the flight, with true standing for heads; the controller gets
    // the ticket along with the stroke's strength.
    const OutcomeTicket<bool> ticket = _entropy->choose(QList<bool>{true, false});
    try {
        const bool heads = co_await _controller->flip(strength, ticket, bend);
        if (self && !self->_closed) {
            showResult(heads);
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "Coin flip failed: " << error.what();
    }
    // Touches no member, so the sound is stopped after a result, after a failure and even when the
    // screen is gone.
    detach(AudioService::instance().stopCoinFlip(), "CoinFlipScreen");
    // _flipping is still set when the flight threw or showResult() failed early. Left that way, it
    // would block later presses and flips.
    if (self && !self->_closed && self->_flipping) {
        self->_flipping = false;
        Q_EMIT self->changed();
    }
}

void CoinFlipScreenState::showResult(bool heads) {
    try {
        detach(AudioService::instance().playCoinLand(), "CoinFlipScreen");
        const QString text = coin_texts::resultText(heads);
        qCDebug(lcCoin).noquote() << "result shown:" << text;
        const qint64 duration = _flipStart ? _flipStart->elapsed() : 0;
        // An empty timer tells close() that this flip was completed, so it is not recorded as
        // abandoned as well.
        _flipStart.reset();
        detach(AnalyticsService::instance().logDecisionCompleted(coin_texts::kDecisionType,
                                                                 coin_texts::kOptionCount, duration),
               "CoinFlipScreen");
        QImage face(coin_texts::faceAsset(heads));
        // A face that cannot be loaded leaves the previous image in place; the result text is
        // shown either way.
        if (!face.isNull()) {
            _faceImage = std::move(face);
            Q_EMIT faceImageChanged();
        }
        // Cleared before setStatus() emits: otherwise listeners would read resultShown() as false
        // and resultText() as empty.
        _flipping = false;
        setStatus(text);
        ++_confettiCount;
        Q_EMIT confettiCountChanged();
        detach(HistoryService::instance().addEntry(coin_texts::kDecisionType, text), "CoinFlipScreen");
    } catch (const std::exception& error) {
        qWarning().noquote() << "Coin flip failed: " << error.what();
    }
}

void CoinFlipScreenState::flipAgain() {
    _controller->reset();
    setStatus(coin_texts::kReady);
}

void CoinFlipScreenState::stageImpact(QPointF alignment) {
    if (_closed) {
        return;
    }
    if (_controller->canToss()) {
        return; // only a light haptic while playing; the desktop has none
    }
    // Stored before the count goes up, so a handler of impactCountChanged() reads the origin of
    // this impact.
    _burstOrigin = alignment;
    Q_EMIT burstOriginChanged();
    ++_impactCount;
    Q_EMIT impactCountChanged();
}

void CoinFlipScreenState::close() {
    if (_closed) {
        return;
    }
    _closed = true;
    if (_flipStart) {
        detach(AnalyticsService::instance().logDecisionAbandoned(
                   coin_texts::kAbandonedStage, coin_texts::kDecisionType, coin_texts::kOptionCount),
               "CoinFlipScreen");
    }
}

void CoinFlipScreenState::setStatus(const QString& status) {
    _status = status;
    Q_EMIT changed();
}

} // namespace velmora
