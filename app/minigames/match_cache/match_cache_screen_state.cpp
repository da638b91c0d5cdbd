/*
 * Drives one board from the page's taps: an accepted tap changes the board, announces the change
 * and plays a sound, and a shown pair also starts a timer whose callback settles it. Clearing the
 * board adds confetti, a win sound, a completion event and a history entry. The clock is read here
 * and passed into the board. Service calls are handed to `detach`, and their results are not used
 * here.
 */
#include "app/minigames/match_cache/match_cache_screen_state.h"

#include "app/minigames/match_cache/match_cache_columns.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/history_service.h"

#include <QTimer>
#include <QVariantMap>

namespace velmora {

namespace {
constexpr const char* kTag = "MatchCache";
}

MatchCacheScreenState::MatchCacheScreenState(QObject* parent) : QObject(parent) { start(); }

MatchCacheScreenState::~MatchCacheScreenState() {
    // A cleared board yields no stage, so closing the page after a win logs no abandonment.
    if (const auto stage = _board.abandonedStage()) {
        detach(AnalyticsService::instance().logDecisionAbandoned(
                   *stage, MatchCacheBoard::kDecisionType, _board.deckSize()),
               kTag);
    }
}

// Rebuilds the whole list on each read; `position` is the index that `tapCard` takes back.
QVariantList MatchCacheScreenState::cards() const {
    QVariantList list;
    for (int i = 0; i < _board.deckSize(); ++i) {
        const MatchToken& token = _board.deck().at(i);
        list.append(QVariantMap{{QStringLiteral("position"), i},
                                {QStringLiteral("emoji"), token.emoji},
                                {QStringLiteral("label"), token.label},
                                {QStringLiteral("faceUp"), _board.isShownFaceUp(i)},
                                {QStringLiteral("matched"), _board.matched().contains(i)}});
    }
    return list;
}

// The constructor runs this too, so a deck is already dealt when the cards are first read.
void MatchCacheScreenState::start() {
    _board.start(MinigameClock::now());
    detach(AnalyticsService::instance().logDecisionStarted(MatchCacheBoard::kDecisionType,
                                                          _board.deckSize()),
           kTag);
    Q_EMIT changed();
}

void MatchCacheScreenState::tapCard(int position) {
    const MatchCacheTap tap = _board.tapCard(position);
    // An ignored tap leaves here, so it makes no sound and starts no timer.
    if (tap.kind == MatchCacheTap::Kind::ignored) {
        return;
    }
    Q_EMIT changed();
    detach(AudioService::instance().playOstrellePlaceTile(), kTag);
    if (tap.kind != MatchCacheTap::Kind::pairShown) {
        return;
    }
    // The timer dies with the page; a pair of an older deal is dropped by the board.
    QTimer::singleShot(tap.settleDelayMs, this, [this, deal = tap.deal] {
        const auto settle = _board.settlePair(deal, MinigameClock::now());
        // Without this check, a restart within the delay would let the old timer play sounds and
        // report results for a replaced deal.
        if (!settle) {
            return;
        }
        // Emitted for a miss too, since its two cards turn face down again.
        Q_EMIT changed();
        if (!settle->matched) {
            return;
        }
        detach(AudioService::instance().playOstrelleCorrect(), kTag);
        if (!settle->cleared) {
            return;
        }
        // A counter rather than a flag, so each cleared board produces a new value to react to.
        ++_confettiTrigger;
        Q_EMIT confettiTriggerChanged();
        detach(AudioService::instance().playTimeWasterWin(), kTag);
        detach(AnalyticsService::instance().logDecisionCompleted(
                   MatchCacheBoard::kDecisionType, _board.deckSize(), settle->elapsedMs),
               kTag);
        detach(HistoryService::instance().addEntry(MatchCacheBoard::kDecisionType,
                                                   _board.historyResult(),
                                                   MatchCacheBoard::historyOptions()),
               kTag);
    });
}

int MatchCacheScreenState::columnsFor(double width, double height, int count) {
    return matchCacheColumnsFor(QSizeF(width, height), count);
}

} // namespace velmora
