#pragma once

#include "engine/method_reply.h"
#include "engine/plugin_registry.h"

#include <QObject>

#include <functional>

namespace velmora::shell {

// A plugin object that answers one channel with a handler; the handler lives
// as long as the plugin object.
class ChannelPlugin : public QObject {
public:
    ChannelPlugin(engine::PluginRegistrar& registrar, const char* channel,
                  engine::MethodHandler handler);
    ~ChannelPlugin() override;

private:
    QString _channel;
};

// Registers a plugin that answers `channel` with `handler`.
void addChannelPlugin(engine::PluginRegistrar& registrar, const char* channel,
                      engine::MethodHandler handler);

// A registered plugin whose native half is not started: every call is refused.
void addInactivePlugin(engine::PluginRegistrar& registrar, const char* channel,
                       const QString& reason);

} // namespace velmora::shell
