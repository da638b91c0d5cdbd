#pragma once

#include "engine/messenger.h"

#include <QCoroTask>

#include <coroutine>
#include <memory>

namespace velmora {

// Awaitable call on a platform channel: `co_await ChannelCall(channel, method, args)`
// yields the reply. The reply arrives on the event loop, never inline.
class ChannelCall {
public:
    ChannelCall(QString channel, QString method, QCborValue arguments = {})
        : _channel(std::move(channel)), _method(std::move(method)),
          _arguments(std::move(arguments)), _reply(std::make_shared<engine::MethodReply>()) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto reply = _reply;
        engine::Messenger::instance().invokeMethod(
            _channel, _method, _arguments, [reply, handle](engine::MethodReply answer) {
                *reply = std::move(answer);
                handle.resume();
            });
    }
    engine::MethodReply await_resume() { return std::move(*_reply); }

private:
    QString _channel;
    QString _method;
    QCborValue _arguments;
    std::shared_ptr<engine::MethodReply> _reply;
};

// Calls a channel and returns the reply's value, throwing ChannelFailure on an
// error or a missing handler.
QCoro::Task<QCborValue> invokeChannel(QString channel, QString method, QCborValue arguments = {});

} // namespace velmora
