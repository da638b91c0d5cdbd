#pragma once

#include "app/services/sound_player.h"

namespace velmora {

// Players that live in the shell's sound plugin, reached over the sound
// channel. The App side picks each player's id; the plugin makes the native
// player on its first call.
class ChannelSoundBackend : public SoundBackend {
public:
    std::shared_ptr<SoundPlayer> createPlayer() override;

private:
    qint64 _nextId = 1;
};

} // namespace velmora
