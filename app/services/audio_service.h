#pragma once

#include "app/services/sound_player.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace velmora {

// The program's short sound effects, one lazily made player per sound plus a
// pool of four for the wheel's ticks. Callers fire and forget (through
// velmora::detach); no play method ever fails, and a failed start never
// silences a later call.
class AudioService {
public:
    static constexpr double kMinWheelVolume = 0.15;
    static constexpr double kMaxWheelVolume = 1.0;
    static constexpr int kWheelTickPoolSize = 4;

    // The asset of each sound, relative to the assets folder.
    struct Assets {
        static inline const QString coinFlip = QStringLiteral("sfx/flipping-coin.mp3");
        static inline const QString coinLand = QStringLiteral("sfx/drop-coin.mp3");
        static inline const QString diceRoll = QStringLiteral("sfx/dice-roll.mp3");
        static inline const QString wheelSpin =
            QStringLiteral("sfx/wheel-spin-click-slow-down.mp3");
        static inline const QString wheelTick =
            QStringLiteral("sfx/generated/wheel_tick_crisp.mp3");
        static inline const QString wheelWinner =
            QStringLiteral("sfx/generated/wheel_winner_arcade.mp3");
        static inline const QString duelHit = QStringLiteral("sfx/duel-hit.mp3");
        static inline const QString duelScore = QStringLiteral("sfx/duel-score.mp3");
        static inline const QString adventureGarden =
            QStringLiteral("sfx/generated/adventure_reveal_garden.mp3");
        static inline const QString adventureCity =
            QStringLiteral("sfx/generated/adventure_reveal_city.mp3");
        static inline const QString bracketClash =
            QStringLiteral("sfx/generated/bracket_card_clash.mp3");
        static inline const QString bracketAdvance =
            QStringLiteral("sfx/generated/bracket_advance.mp3");
        static inline const QString bracketChampion =
            QStringLiteral("sfx/generated/bracket_champion_fanfare.mp3");
        static inline const QString placeTile =
            QStringLiteral("sfx/generated/ostrelle_place_tile.mp3");
        static inline const QString correctChime =
            QStringLiteral("sfx/generated/ostrelle_correct_chime.mp3");
        static inline const QString completeBloom =
            QStringLiteral("sfx/generated/ostrelle_complete_bloom.mp3");
    };

    static AudioService& instance();
    // Tests put their own service in place; nullptr restores the process-wide one.
    static void setInstance(AudioService* service);

    // Without a backend the service plays through the shell's sound plugin.
    explicit AudioService(std::unique_ptr<SoundBackend> backend = nullptr);
    ~AudioService();
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    QCoro::Task<void> playCoinFlip();
    // A failure of the player reaches the caller.
    QCoro::Task<void> stopCoinFlip();
    QCoro::Task<void> playCoinLand();
    QCoro::Task<void> prepareDiceRoll();
    QCoro::Task<void> playDiceRoll();
    QCoro::Task<void> playWheelSpin(double volume);
    QCoro::Task<void> stopWheelSpin();
    QCoro::Task<void> playWheelTick(double volume);
    QCoro::Task<void> playWheelWinner();
    QCoro::Task<void> playDuelHit();
    QCoro::Task<void> playDuelScore();
    QCoro::Task<void> playAdventureReveal(bool garden);
    QCoro::Task<void> playBracketClash();
    QCoro::Task<void> playBracketAdvance();
    QCoro::Task<void> playBracketChampion();
    QCoro::Task<void> playOstrellePlaceTile();
    QCoro::Task<void> playOstrelleCorrect();
    QCoro::Task<void> playOstrelleComplete();
    QCoro::Task<void> playTimeWasterWin();

    static double wheelTickVolume(double volume);
    void dispose();

    bool isDiceRollPrepared() const { return _state->diceRollPrepared; }
    int nextWheelTick() const { return _state->nextWheelTick; }

private:
    enum class Slot {
        CoinFlip,
        CoinLand,
        DiceRoll,
        WheelSpin,
        WheelWinner,
        DuelHit,
        DuelScore,
        AdventureReveal,
        BracketClash,
        BracketAdvance,
        BracketChampion,
        PuzzleTile,
        PuzzleChime,
        PuzzleComplete,
        TimeWasterWin,
        Count
    };

    // Everything a running play touches lives here, shared with the
    // coroutines, so a play that finishes after dispose() or after the
    // service is gone touches nothing freed.
    struct State {
        std::unique_ptr<SoundBackend> backend;
        std::array<std::shared_ptr<SoundPlayer>, std::size_t(Slot::Count)> players;
        std::vector<std::shared_ptr<SoundPlayer>> wheelTickPlayers;
        std::vector<bool> wheelTickBusy;
        int nextWheelTick = 0;
        QSet<SoundPlayer*> busyPlayers;
        bool diceRollPrepared = false;
    };

    std::shared_ptr<SoundPlayer> player(Slot slot);
    std::shared_ptr<SoundPlayer> existing(Slot slot) const {
        return _state->players[std::size_t(slot)];
    }
    QCoro::Task<void> playSlot(Slot slot, QString assetPath);
    static QCoro::Task<void> playOneShot(std::shared_ptr<State> state,
                                         std::shared_ptr<SoundPlayer> player, QString assetPath);
    static QCoro::Task<void> stopIfActive(SoundPlayer& player);

    std::shared_ptr<State> _state;
};

} // namespace velmora
