/*
 * Binds a method handler to a named channel through a plugin object that the registrar takes over,
 * with a variant whose handler answers with a fixed error.
 */
#include "shell/plugins/plugin_support.h"

#include <memory>

namespace velmora::shell {

ChannelPlugin::ChannelPlugin(engine::PluginRegistrar& registrar, const char* channel,
                             engine::MethodHandler handler)
    : _channel(QString::fromLatin1(channel)) {
    // Passing this as the context ties the handler to the plugin object's lifetime.
    registrar.messenger().setMethodHandler(_channel, std::move(handler), this);
}

ChannelPlugin::~ChannelPlugin() = default;

void addChannelPlugin(engine::PluginRegistrar& registrar, const char* channel,
                      engine::MethodHandler handler) {
    registrar.addPlugin(std::make_unique<ChannelPlugin>(registrar, channel, std::move(handler)));
}

void addInactivePlugin(engine::PluginRegistrar& registrar, const char* channel,
                       const QString& reason) {
    addChannelPlugin(registrar, channel,
                     [reason](const engine::MethodCall&, engine::ReplyHandler reply) {
                         // The reason is captured by value because the handler runs long after
                         // this function has returned.
                         reply(engine::MethodReply::error(QStringLiteral("unavailable"), reason));
                     });
}

} // namespace velmora::shell
