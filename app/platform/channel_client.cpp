/*
 * Awaits one channel call and unwraps its reply: a success returns the value, while an error
 * becomes a ChannelFailure naming the channel.
 */
#include "app/platform/channel_client.h"

#include "app/platform/channel_failure.h"

namespace velmora {

QCoro::Task<QCborValue> invokeChannel(QString channel, QString method, QCborValue arguments) {
    engine::MethodReply reply = co_await ChannelCall(channel, method, std::move(arguments));
    if (!reply.isSuccess()) {
        throw ChannelFailure(channel, reply.errorCode(), reply.errorMessage());
    }
    co_return reply.value();
}

} // namespace velmora
