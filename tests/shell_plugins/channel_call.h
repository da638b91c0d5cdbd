/*
 * Turns the messenger's callback-style replies into a plain return value, so a test can send a
 * method call and check the answer on the next line.
 */
#pragma once

#include "engine/messenger.h"

#include <QCborMap>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace velmora::testing {

// Calls a channel as the App library would and waits (at most 3 s) for the reply.
inline engine::MethodReply callChannel(const char* channel, const QString& method, const QCborMap& args = {}) {
    engine::MethodReply result;
    QEventLoop loop;
    bool done = false;
    engine::Messenger::instance().invokeMethod(QString::fromLatin1(channel), method, args,
                                               [&](engine::MethodReply reply) {
                                                   result = std::move(reply);
                                                   done = true;
                                                   loop.quit();
                                               });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    // A handler may reply inside invokeMethod, before the loop runs. That quit would have no
    // effect, and exec would then sit until the timeout.
    if (!done) {
        loop.exec();
    }
    EXPECT_TRUE(done) << "no reply on " << channel;
    return result;
}

} // namespace velmora::testing
