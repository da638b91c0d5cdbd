#pragma once

#include "app/quest/quest_approach.h"
#include "app/quest/quest_battle_moment.h"
#include "app/quest/quest_hero.h"
#include "app/quest/quest_phase.h"
#include "app/quest/quest_rolls.h"
#include "app/quest/quest_room.h"
#include "app/quest/quest_run_host.h"
#include "app/quest/quest_stats.h"
#include "app/quest/quest_turn_result.h"
#include "app/services/analytics_service.h"
#include "app/services/history_service.h"
#include "app/tactile/seeded_random.h"
#include "app/tactile/seeded_shuffle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace velmora {

// One quest screen's run: the phase, the chosen hero and approach, the
// statistics, the turn sequence (the player's die, a pause, the enemy's die),
// the combat log and status line, the battle moments and the toast. The rules
// decide each turn; the run commits the result and reports the finished run to
// the history and analytics. The owning screen supplies the dice table, the
// timers and the sounds through its QuestRunHost.
class QuestRun {
public:
    static inline const QString kDecisionType = QStringLiteral("quest_roll");
    static constexpr int kOptionCount = kQuestRoomCount;

    static constexpr int kEnemyPauseMs = 180;
    static constexpr int kToastMs = 1700;
    static constexpr int kExchangeSettleMs = 950;
    static constexpr int kRoomClearedSettleMs = 1100;
    static constexpr int kSequenceStepMs = 680;
    static constexpr int kSequenceEndMs = 820;
    static constexpr int kLogLinesDuringRun = 7;
    static constexpr int kLogLinesAtEnd = 6;

    // Impact burst colours, 32-bit ARGB.
    static constexpr quint32 kImpactWhite = 0xFFFFFFFF;
    static constexpr quint32 kImpactDeepOrange = 0xFFFF5722;
    static constexpr quint32 kImpactAmber = 0xFFFFC107;
    static constexpr quint32 kImpactTeal = 0xFF009688;

    explicit QuestRun(QuestRunHost& host, AnalyticsService& analytics = AnalyticsService::instance(),
                      HistoryService& history = HistoryService::instance(),
                      std::int64_t seed = freshSeed());
    QuestRun(const QuestRun&) = delete;
    QuestRun& operator=(const QuestRun&) = delete;

    QuestPhase phase() const { return _phase; }
    const QuestHero& hero() const { return _hero; }
    const QuestApproach& approach() const { return _approach; }
    const QuestRolls& rolls() const { return _rolls; }
    // Newest first.
    const QStringList& log() const { return _log; }
    int roomIndex() const { return _roomIndex; }
    const QuestRoom& room() const { return questRoomAt(_roomIndex); }
    const QuestStats& stats() const { return _stats; }
    int maxHp() const { return _hero.maxHp; }
    int enemyMaxHp() const { return room().enemyHp; }
    int turn() const { return _turn; }
    bool isRolling() const { return _rolling; }
    bool isDiceReady() const { return _diceReady; }
    bool won() const { return _won; }
    // Sides of the die the dice table shows.
    int stageSides() const { return _stageSides; }
    const QString& status() const { return _status; }
    const std::optional<QString>& toastText() const { return _toastText; }
    bool toastFromHero() const { return _toastFromHero; }
    QuestBattleMoment battleMoment() const { return _battleMoment; }
    int momentSerial() const { return _momentSerial; }
    const QString& title() const { return _title; }
    const std::optional<QDateTime>& startedAt() const { return _startedAt; }
    int impactTrigger() const { return _impactTrigger; }
    quint32 impactColor() const { return _impactColor; }
    bool isClosed() const { return _closed; }

    void selectHero(const QuestHero& hero);
    // Ignored (false) while a turn is rolling; otherwise puts the approach's
    // die on the table.
    bool selectApproach(const QuestApproach& approach);
    // A new quest with the chosen hero and approach.
    void start();
    // Back to the hero choice; the statistics shown there keep their values.
    void reset();
    // One turn. Does nothing unless a quest is running, no turn is rolling and
    // the dice table is ready. A turn whose screen closes, or whose quest is
    // left or restarted, while it waits ends without touching anything.
    QCoro::Task<void> rollRoom();
    void setDiceReady(bool ready);
    // The screen closes: an unfinished quest counts as abandoned in its room,
    // the timers stop and no later step changes anything.
    void close();

    // The screen's timers fired.
    void onBattleTimer();
    void onToastTimer();

private:
    enum class BattleTimerTask { none, settle, sequence };

    // Checked after every wait, once the run is known to be alive.
    bool _turnIsCurrent(int runSerial) const;
    QCoro::Task<std::optional<int>> _rollDieOrFallback(int sides);
    int _rollSides(int sides);
    void _resolveRoom(const QuestRolls& rolls);
    void _finish(bool won);
    void _setBattleMoment(QuestBattleMoment moment, std::optional<int> settleAfter = std::nullopt);
    void _scheduleBattleSequence(QList<QuestBattleMoment> moments);
    void _showMoment(QuestBattleMoment moment);
    void _showRollToast(const QString& text, bool fromHero);
    void _fireImpactBurst(quint32 color);
    void _changed() { _host.runChanged(); }

    QuestRunHost& _host;
    AnalyticsService& _analytics;
    HistoryService& _history;
    SeededRandom _random;
    // Expires with the run, so a suspended turn can tell that it outlived it.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);

    QuestPhase _phase = QuestPhase::setup;
    QuestHero _hero = initialQuestHero();
    QuestApproach _approach = initialQuestApproach();
    QuestRolls _rolls;
    QStringList _log;
    int _roomIndex = 0;
    QuestStats _stats = QuestStats::forStart(initialQuestHero());
    int _turn = 1;
    bool _rolling = false;
    bool _diceReady = false;
    bool _won = false;
    int _stageSides = 6;
    QString _status = QStringLiteral("Pick an approach, then roll the room.");
    std::optional<QString> _toastText;
    bool _toastFromHero = true;
    QuestBattleMoment _battleMoment = QuestBattleMoment::idle;
    int _momentSerial = 0;
    QString _title;
    std::optional<QDateTime> _startedAt;
    int _impactTrigger = 0;
    quint32 _impactColor = kImpactWhite;
    bool _closed = false;
    // Raised by every start and reset; a turn of an earlier quest is stale.
    int _runSerial = 0;

    BattleTimerTask _battleTask = BattleTimerTask::none;
    QList<QuestBattleMoment> _sequence;
    qsizetype _sequenceIndex = 0;
};

} // namespace velmora
