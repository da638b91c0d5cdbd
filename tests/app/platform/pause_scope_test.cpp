#include "app/platform/pause_scope.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using velmora::PauseScope;
using namespace std::chrono_literals;

namespace {

class PauseScopeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "pause_scope_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    // Runs a pause as a page's chain would and notes when it is over.
    QCoro::Task<void> chain(const PauseScope& scope, std::chrono::milliseconds length, bool* done) {
        co_await scope.pause(length);
        *done = true;
    }

    static bool waitFor(const bool& flag, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!flag && timer.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return flag;
    }
};

} // namespace

TEST_F(PauseScopeTest, APauseEndsWhenItsTimeIsUp) {
    PauseScope scope;
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    auto task = chain(scope, 60ms, &done);
    EXPECT_FALSE(done);
    EXPECT_EQ(scope.waiting(), 1);
    ASSERT_TRUE(waitFor(done, 2000));
    EXPECT_GE(clock.elapsed(), 55);
    EXPECT_EQ(scope.waiting(), 0);
}

TEST_F(PauseScopeTest, ClosingEndsPausesInFlightOnTheNextTurnAndLaterOnesAtOnce) {
    PauseScope scope;
    bool first = false;
    bool second = false;
    auto a = chain(scope, 60s, &first);
    auto b = chain(scope, 60s, &second);
    scope.close();
    // Not from inside close(): its caller may be in its own destructor.
    EXPECT_FALSE(first);
    EXPECT_TRUE(waitFor(first, 1000));
    EXPECT_TRUE(waitFor(second, 1000));
    bool later = false;
    auto c = chain(scope, 60s, &later);
    EXPECT_TRUE(later) << "a pause after close() does not wait";
}

// The owner goes while its pauses are in flight: they still end, and nothing
// of the scope is touched when they do.
TEST_F(PauseScopeTest, AClosedScopeMayGoBeforeItsPausesResume) {
    auto scope = std::make_unique<PauseScope>();
    bool done = false;
    auto task = chain(*scope, 60s, &done);
    scope.reset();
    EXPECT_FALSE(done);
    EXPECT_TRUE(waitFor(done, 1000));
}
