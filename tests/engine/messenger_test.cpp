/*
 * Checks how Messenger hands calls to channel handlers and brings their replies back. Replies
 * arrive through the Qt event loop, so main creates a QCoreApplication before any test runs. Most
 * tests use a helper that blocks until the reply is in, while the counting test steps the loop
 * itself to observe the states in between.
 */
#include "engine/messenger.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

using velmora::engine::MethodCall;
using velmora::engine::MethodReply;
using velmora::engine::Messenger;
using velmora::engine::ReplyHandler;

namespace {

// Turns invokeMethod into a blocking call by running a local event loop until the reply callback
// quits it. If no reply comes within 2 seconds, the expectation on `done` fails and a default
// reply is returned. `answeredInline` reports whether the callback had already run when
// invokeMethod returned.
MethodReply call(Messenger& messenger, const QString& channel, const QString& method,
                 const QCborValue& args, bool* answeredInline = nullptr) {
    MethodReply result;
    bool done = false;
    QEventLoop loop;
    messenger.invokeMethod(channel, method, args, [&](MethodReply reply) {
        result = std::move(reply);
        done = true;
        loop.quit();
    });
    if (answeredInline != nullptr) {
        *answeredInline = done;
    }
    // A quit sent before exec has no effect, so entering the loop after an inline answer would sit
    // out the full 2 seconds.
    if (!done) {
        QTimer::singleShot(2000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(done);
    return result;
}

} // namespace

TEST(Messenger, ChannelWithoutHandlerAnswersNotImplemented) {
    Messenger messenger;
    const MethodReply reply = call(messenger, QStringLiteral("nobody"), QStringLiteral("ping"), {});
    EXPECT_EQ(reply.kind(), MethodReply::Kind::NotImplemented);
    EXPECT_EQ(reply.errorCode(), QStringLiteral("not_implemented"));
}

TEST(Messenger, RepliesAreAsynchronousAndCopied) {
    Messenger messenger;
    QCborMap seen;
    messenger.setMethodHandler(QStringLiteral("echo"), [&](const MethodCall& c, ReplyHandler r) {
        seen = c.arguments.toMap();
        r(MethodReply::success(c.arguments));
        // The caller must still see the success above, which shows that the first answer counts.
        r(MethodReply::error(QStringLiteral("late"), QStringLiteral("a second answer is dropped")));
    });
    QCborMap args;
    args[QStringLiteral("text")] = QStringLiteral("hello");
    // Starts as true so that the expectation below passes only if the helper really wrote false.
    bool inlineAnswer = true;
    const MethodReply reply =
        call(messenger, QStringLiteral("echo"), QStringLiteral("say"), args, &inlineAnswer);
    EXPECT_FALSE(inlineAnswer);
    ASSERT_TRUE(reply.isSuccess());
    EXPECT_EQ(reply.value().toMap().value(QStringLiteral("text")).toString(),
              QStringLiteral("hello"));
    // Changing the sender's map must not reach the arguments the handler stored.
    args[QStringLiteral("text")] = QStringLiteral("changed after sending");
    EXPECT_EQ(seen.value(QStringLiteral("text")).toString(), QStringLiteral("hello"));
}

TEST(Messenger, HandlerGoesAwayWithItsContext) {
    Messenger messenger;
    auto* context = new QObject;
    messenger.setMethodHandler(
        QStringLiteral("ctx"),
        [](const MethodCall&, ReplyHandler r) { r(MethodReply::success(1)); }, context);
    EXPECT_TRUE(call(messenger, QStringLiteral("ctx"), QStringLiteral("m"), {}).isSuccess());
    // The same call that just succeeded now has to find no handler.
    delete context;
    EXPECT_EQ(call(messenger, QStringLiteral("ctx"), QStringLiteral("m"), {}).kind(),
              MethodReply::Kind::NotImplemented);
}

// The shell waits on this count at exit so replies in flight still land.
TEST(Messenger, CountsEachCallUntilItsReplyHasRun) {
    Messenger messenger;
    ReplyHandler held;
    messenger.setMethodHandler(QStringLiteral("later"),
                               [&](const MethodCall&, ReplyHandler r) { held = std::move(r); });
    int replies = 0;
    messenger.invokeMethod(QStringLiteral("later"), QStringLiteral("m"), {},
                           [&](const MethodReply&) { ++replies; });
    messenger.invokeMethod(QStringLiteral("nobody"), QStringLiteral("m"), {},
                           [&](const MethodReply&) { ++replies; });
    // Both calls count as soon as they are made, before any event has been processed.
    EXPECT_EQ(messenger.unansweredCalls(), 2);
    // After these rounds the call to "nobody" has its reply, while the other has reached its
    // handler, which keeps the ReplyHandler instead of answering.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(replies, 1);
    EXPECT_EQ(messenger.unansweredCalls(), 1) << "the held call is still open";
    ASSERT_TRUE(held);
    held(MethodReply::success(1));
    held(MethodReply::success(2));
    // Answering merely queues the reply; the count drops when the caller's callback has run.
    EXPECT_EQ(messenger.unansweredCalls(), 1) << "answered, but the reply has not run yet";
    QCoreApplication::processEvents();
    EXPECT_EQ(replies, 2);
    EXPECT_EQ(messenger.unansweredCalls(), 0) << "a second answer is not counted";
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
