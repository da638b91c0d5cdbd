/*
 * Plays the short sounds on players that the backend creates at first use. Most play methods go
 * through playSlot() to playOneShot(), which stops an active player, starts the asset and ignores
 * a call while that player is still starting. The dice sound can be loaded ahead and replayed from
 * its start, and wheel ticks take turns over a small pool. Running coroutines hold the shared
 * State or their player, so dispose() may come between any two of their steps.
 */
#include "app/services/audio_service.h"

#include "app/services/channel_sound_backend.h"

#include <algorithm>

namespace velmora {
namespace {

AudioService* gOverride = nullptr;

// Frees a busy mark however the start ends.
class BusyMark {
public:
    // Only removes the player; the caller inserts it beforehand. The set is held by reference, so
    // the coroutine must also hold the State that contains it.
    BusyMark(QSet<SoundPlayer*>& set, SoundPlayer* player) : _set(set), _player(player) {}
    ~BusyMark() { _set.remove(_player); }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    QSet<SoundPlayer*>& _set;
    SoundPlayer* _player;
};

} // namespace

AudioService& AudioService::instance() {
    if (gOverride != nullptr) {
        return *gOverride;
    }
    static AudioService service;
    return service;
}

void AudioService::setInstance(AudioService* service) {
    gOverride = service;
}

AudioService::AudioService(std::unique_ptr<SoundBackend> backend)
    : _state(std::make_shared<State>()) {
    _state->backend = backend ? std::move(backend) : std::make_unique<ChannelSoundBackend>();
}

AudioService::~AudioService() = default;

// Clamps to the range 0.15 to 1.0: 0.05 becomes 0.15, 0.5 stays, 3.0 becomes 1.0. NaN has to be
// caught by the first test, because std::min would return it unchanged.
double AudioService::wheelTickVolume(double volume) {
    if (!(volume >= kMinWheelVolume)) { // NaN too
        return kMinWheelVolume;
    }
    return std::min(volume, kMaxWheelVolume);
}

std::shared_ptr<SoundPlayer> AudioService::player(Slot slot) {
    // A reference into the array, so the new player is kept for later calls. After dispose() the
    // slot is empty and gets a fresh player here.
    auto& held = _state->players[std::size_t(slot)];
    if (!held) {
        held = _state->backend->createPlayer();
    }
    return held;
}

// Asks for the state first, so a stopped or completed player gets no needless stop. The player
// comes by reference, so the caller must keep it alive across both waits.
QCoro::Task<void> AudioService::stopIfActive(SoundPlayer& player) {
    const SoundPlayer::State state = co_await player.state();
    if (state == SoundPlayer::State::Playing || state == SoundPlayer::State::Paused) {
        co_await player.stop();
    }
}

// Static and with arguments by value: the coroutine frame owns its State and player and never
// reaches through the service, which may be gone before the sound has started.
QCoro::Task<void> AudioService::playOneShot(std::shared_ptr<State> state,
                                            std::shared_ptr<SoundPlayer> player,
                                            QString assetPath) {
    if (!player) {
        co_return;
    }
    // No wait lies between this check and the insert, so another call on the same thread cannot
    // slip in between them.
    if (state->busyPlayers.contains(player.get())) {
        co_return; // the same sound is still starting
    }
    state->busyPlayers.insert(player.get());
    const BusyMark mark(state->busyPlayers, player.get());
    try {
        co_await stopIfActive(*player);
        co_await player->play(assetPath);
    } catch (...) {
        // A missing asset or a player that cannot start stays silent.
    }
}

QCoro::Task<void> AudioService::playSlot(Slot slot, QString assetPath) {
    return playOneShot(_state, player(slot), std::move(assetPath));
}

QCoro::Task<void> AudioService::playCoinFlip() {
    return playSlot(Slot::CoinFlip, Assets::coinFlip);
}

QCoro::Task<void> AudioService::stopCoinFlip() {
    // Uses existing() rather than player(), so stopping before the first flip creates no player.
    if (const auto flip = existing(Slot::CoinFlip)) {
        co_await flip->stop();
    }
}

QCoro::Task<void> AudioService::playCoinLand() {
    return playSlot(Slot::CoinLand, Assets::coinLand);
}

QCoro::Task<void> AudioService::prepareDiceRoll() {
    const auto state = _state;
    if (state->diceRollPrepared) {
        co_return;
    }
    const auto dice = player(Slot::DiceRoll);
    try {
        co_await dice->setReleaseMode(SoundPlayer::ReleaseMode::Stop);
        co_await dice->load(Assets::diceRoll);
        // Set only after both steps succeed; after a failure playDiceRoll() keeps to the one-shot
        // path.
        state->diceRollPrepared = true;
    } catch (...) {
    }
}

QCoro::Task<void> AudioService::playDiceRoll() {
    const auto state = _state;
    const auto dice = player(Slot::DiceRoll);
    if (!state->diceRollPrepared) {
        co_await playOneShot(state, dice, Assets::diceRoll);
        co_return;
    }
    if (state->busyPlayers.contains(dice.get())) {
        co_return;
    }
    state->busyPlayers.insert(dice.get());
    // C++ allows no co_await inside a catch block, so the failure is noted here and the fallback
    // runs afterwards.
    bool replayed = false;
    {
        // The inner block ends this mark before the fallback. Otherwise playOneShot() would find
        // the player busy and return without a sound.
        const BusyMark mark(state->busyPlayers, dice.get());
        try {
            co_await stopIfActive(*dice);
            co_await dice->seekToStart();
            co_await dice->resume();
            replayed = true;
        } catch (...) {
            // Later rolls go straight to the one-shot path until prepareDiceRoll() succeeds again.
            state->diceRollPrepared = false;
        }
    }
    if (!replayed) {
        co_await playOneShot(state, dice, Assets::diceRoll);
    }
}

QCoro::Task<void> AudioService::playWheelSpin(double volume) {
    const auto spin = player(Slot::WheelSpin);
    try {
        co_await stopIfActive(*spin);
        // Set before play, so the sound starts at the requested level.
        co_await spin->setVolume(wheelTickVolume(volume));
        co_await spin->play(Assets::wheelSpin);
    } catch (...) {
    }
}

QCoro::Task<void> AudioService::stopWheelSpin() {
    if (const auto spin = existing(Slot::WheelSpin)) {
        try {
            co_await spin->stop();
        } catch (...) {
        }
    }
}

QCoro::Task<void> AudioService::playWheelTick(double volume) {
    const auto state = _state;
    // Fills the pool on the first tick and again after dispose() has emptied it. Both vectors grow
    // together because one index serves both.
    while (state->wheelTickPlayers.size() < std::size_t(kWheelTickPoolSize)) {
        state->wheelTickPlayers.push_back(state->backend->createPlayer());
        state->wheelTickBusy.push_back(false);
    }
    const int index = state->nextWheelTick;
    // Runs 0, 1, 2, 3, 0 and moves on even if the chosen player is busy: if player 2 is still
    // starting, this tick is dropped and the next one tries player 3.
    state->nextWheelTick = (index + 1) % kWheelTickPoolSize;
    if (state->wheelTickBusy[std::size_t(index)]) {
        co_return;
    }
    state->wheelTickBusy[std::size_t(index)] = true;
    // Copies the shared pointer, so the player survives if dispose() clears the pool during the
    // waits.
    const auto tick = state->wheelTickPlayers[std::size_t(index)];
    try {
        co_await tick->setVolume(wheelTickVolume(volume));
        co_await tick->play(Assets::wheelTick);
    } catch (...) {
    }
    // dispose() may have emptied the pool meanwhile.
    if (std::size_t(index) < state->wheelTickBusy.size()) {
        state->wheelTickBusy[std::size_t(index)] = false;
    }
}

QCoro::Task<void> AudioService::playWheelWinner() {
    return playSlot(Slot::WheelWinner, Assets::wheelWinner);
}
QCoro::Task<void> AudioService::playDuelHit() {
    return playSlot(Slot::DuelHit, Assets::duelHit);
}
QCoro::Task<void> AudioService::playDuelScore() {
    return playSlot(Slot::DuelScore, Assets::duelScore);
}
QCoro::Task<void> AudioService::playAdventureReveal(bool garden) {
    // Both variants share one slot, so a new reveal stops the one still playing, and a call made
    // while one is starting is ignored.
    return playSlot(Slot::AdventureReveal,
                    garden ? Assets::adventureGarden : Assets::adventureCity);
}
QCoro::Task<void> AudioService::playBracketClash() {
    return playSlot(Slot::BracketClash, Assets::bracketClash);
}
QCoro::Task<void> AudioService::playBracketAdvance() {
    return playSlot(Slot::BracketAdvance, Assets::bracketAdvance);
}
QCoro::Task<void> AudioService::playBracketChampion() {
    return playSlot(Slot::BracketChampion, Assets::bracketChampion);
}
QCoro::Task<void> AudioService::playOstrellePlaceTile() {
    return playSlot(Slot::PuzzleTile, Assets::placeTile);
}
QCoro::Task<void> AudioService::playOstrelleCorrect() {
    return playSlot(Slot::PuzzleChime, Assets::correctChime);
}
QCoro::Task<void> AudioService::playOstrelleComplete() {
    return playSlot(Slot::PuzzleComplete, Assets::completeBloom);
}
QCoro::Task<void> AudioService::playTimeWasterWin() {
    // Same asset as playOstrelleComplete() but in its own slot, so neither stops or blocks the
    // other.
    return playSlot(Slot::TimeWasterWin, Assets::completeBloom);
}

void AudioService::dispose() {
    for (auto& held : _state->players) {
        if (held) {
            // Released explicitly, since a running play may still hold the player and dropping
            // this pointer alone would not end it.
            held->release();
            held.reset();
        }
    }
    for (auto& tick : _state->wheelTickPlayers) {
        tick->release();
    }
    _state->wheelTickPlayers.clear();
    _state->wheelTickBusy.clear();
    // A BusyMark that ends later removes an entry that is no longer there, which does nothing.
    _state->busyPlayers.clear();
    // The next tick index and the prepared flag stay: a prepared replay on the
    // fresh player fails over to a one-shot play, which clears the flag.
}

} // namespace velmora
