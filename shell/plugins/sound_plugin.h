#pragma once

#include "engine/plugin_registry.h"
#include "shell/plugins/sound_native_player.h"

#include <QObject>

#include <map>
#include <memory>

namespace velmora::shell {

// Answers the sound channel: the App names its players by id and the plugin
// makes one native player per id on its first call (docs/channels.md).
class SoundPlugin : public QObject {
public:
    explicit SoundPlugin(engine::PluginRegistrar& registrar);
    ~SoundPlugin() override;

    int playerCount() const { return int(_players.size()); }

private:
    void handle(const engine::MethodCall& call, engine::ReplyHandler reply);
    SoundNativePlayer& playerFor(qint64 id);

    std::map<qint64, std::unique_ptr<SoundNativePlayer>> _players;
};

} // namespace velmora::shell
