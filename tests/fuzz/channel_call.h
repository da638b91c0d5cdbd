#pragma once

#include "engine/messenger.h"

#include <QEventLoop>

// One call on a channel, answered before it returns (plugins reply on the
// event loop, never inline).
namespace velmora::fuzz {

inline engine::MethodReply callChannel(const QString& channel, const QString& method,
                                       const QCborValue& arguments) {
    engine::MethodReply result;
    bool done = false;
    QEventLoop loop;
    engine::Messenger::instance().invokeMethod(channel, method, arguments,
                                               [&](engine::MethodReply reply) {
                                                   result = std::move(reply);
                                                   done = true;
                                                   loop.quit();
                                               });
    if (!done) {
        loop.exec();
    }
    return result;
}

} // namespace velmora::fuzz
