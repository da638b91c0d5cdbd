/*
 * Drives one duel from set-up to winner by joining the session, which holds names and results, to
 * the arena, which exists while a game is played. A valid start serves an arena and starts the
 * timer; each timeout then advances the arena until it returns a goal. The goal is written to the
 * session first and the arena dropped next, so the signals that follow make QML read finished
 * results. Taps reach the arena directly, between ticks, and both take their time from the same
 * clock.
 */
#include "app/minigames/duel/duel_screen_state.h"

#include "app/minigames/duel/duel_setup_layout.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/history_service.h"
#include "app/tactile/seeded_shuffle.h"
#include "engine/platform_settings.h"

namespace velmora {

namespace {
constexpr const char* kTag = "Duel";
}

DuelScreenState::DuelScreenState(QObject* parent) : QObject(parent), _random(freshSeed()) {
    _ticker.setInterval(kFrameMs);
    _ticker.setTimerType(Qt::PreciseTimer);
    connect(&_ticker, &QTimer::timeout, this, &DuelScreenState::tick);
}

DuelScreenState::~DuelScreenState() {
    // Members outlive the destructor body, so the session can still be asked here. It gives a
    // stage only in the game phase, so a duel that reached its goal is not also logged as
    // abandoned.
    if (const auto stage = _session.abandonedStage()) {
        detach(AnalyticsService::instance().logDecisionAbandoned(
                   *stage, DuelSession::kDecisionType, DuelSession::kOptionCount),
               kTag);
    }
}

QString DuelScreenState::phase() const {
    switch (_session.phase()) {
    case DuelPhase::game: return QStringLiteral("game");
    case DuelPhase::winner: return QStringLiteral("winner");
    case DuelPhase::setup: break;
    }
    return QStringLiteral("setup");
}

QString DuelScreenState::rallyLabel() const {
    return _game ? _game->rallyLabel() : QStringLiteral("SERVE");
}

bool DuelScreenState::topStunned() const {
    // Stun is worked out against the current time at each read, so it can run out without any call
    // that clears it.
    return _game && _game->isStunned(true, MinigameClock::now());
}

bool DuelScreenState::bottomStunned() const {
    return _game && _game->isStunned(false, MinigameClock::now());
}

QString DuelScreenState::topBanner() const {
    // The top side plays option A and the bottom side option B; gameOver relies on the same
    // pairing when it turns topWon into a name.
    return DuelGame::bannerLabel(_session.optionA(), topStunned());
}

QString DuelScreenState::bottomBanner() const {
    return DuelGame::bannerLabel(_session.optionB(), bottomStunned());
}

void DuelScreenState::startDuel(const QString& optionA, const QString& optionB) {
    // One timestamp serves both the session and the arena, so the logged elapsed time and the game
    // begin at the same instant.
    const MinigameTime now = MinigameClock::now();
    const QString message = _session.startDuel(optionA, optionB, now);
    if (!message.isEmpty()) {
        // A rejected start leaves the phase, the arena and the timer as they were.
        Q_EMIT snackBarRequested(message);
        return;
    }
    detach(AnalyticsService::instance().logDecisionStarted(DuelSession::kDecisionType,
                                                          DuelSession::kOptionCount),
           kTag);
    _game = DuelGame::serve(now, _random);
    _ticker.start();
    Q_EMIT phaseChanged();
    Q_EMIT frame();
}

void DuelScreenState::tick() {
    if (!_game) {
        _ticker.stop();
        return;
    }
    const MinigameTime now = MinigameClock::now();
    const std::optional<DuelGoal> goal = _game->tick(now);
    if (!goal) {
        Q_EMIT frame();
        return;
    }
    // Stopping before the results are handled keeps this goal from being followed by another tick.
    _ticker.stop();
    detach(AudioService::instance().playDuelScore(), kTag);
    // This must come before the signals and the history entry, because winnerName() has a value
    // only once the session has recorded the winner.
    const std::int64_t elapsed = _session.gameOver(goal->topWon, goal->hits, goal->durationSeconds, now);
    detach(AnalyticsService::instance().logDecisionCompleted(DuelSession::kDecisionType,
                                                            DuelSession::kOptionCount, elapsed),
           kTag);
    _game.reset();
    Q_EMIT phaseChanged();
    // With the arena gone its getters fall back to resting values, so the frame properties need a
    // notification too, not just the phase ones.
    Q_EMIT frame();
    detach(HistoryService::instance().addEntry(DuelSession::kDecisionType, winnerName(),
                                               _session.historyOptions()),
           kTag);
}

void DuelScreenState::tapDown(double x, double y, double width, double height, bool topPlayer) {
    if (!_game) {
        return;
    }
    const DuelTapResult result =
        _game->tapDown(QPointF(x, y), QSizeF(width, height), topPlayer, MinigameClock::now());
    if (result == DuelTapResult::strike) {
        detach(AudioService::instance().playDuelHit(), kTag);
    }
    // An ignored tap changes nothing to draw; any other result is shown at once instead of at the
    // next tick.
    if (result != DuelTapResult::ignored) {
        Q_EMIT frame();
    }
}

void DuelScreenState::playAgain() {
    _session.playAgain();
    Q_EMIT phaseChanged();
}

QVariantMap DuelScreenState::setupLayout(double width, double height, double bottomInset) {
    const DuelSetupLayout layout = DuelSetupLayout::choose(
        width, height, engine::PlatformSettings::instance().textScaleFactor(), bottomInset);
    return {{QStringLiteral("wide"), layout.wide},
            {QStringLiteral("compact"), layout.compact},
            {QStringLiteral("short"), layout.shortColumn}};
}

} // namespace velmora
