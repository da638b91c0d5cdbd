/*
 * Checks how a run controller hands out numbered runs and turns away calls made with any other
 * number. Each test builds a Gate, begins runs with tickets, then drives launch, settle, settled
 * and reveal by run id and watches both the return values and the count of changed signals. A run
 * has to be begun before its phases are accepted, and beginning another one or cancelling makes
 * the earlier id stale.
 */
#include "app/tactile/tactile_run_controller.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Gate {
    Gate() {
        // The lambda holds this Gate's address, so a Gate has to stay where it was built.
        QObject::connect(&controller, &TactileRunNotifier::changed, &controller,
                         [this] { ++notified; });
    }
    OutcomeTicket<bool> ticket(int seed = 7) {
        return OutcomeTicket<bool>(QStringLiteral("t"), true, seed);
    }
    TactileRunController<bool> controller;
    int notified = 0;
};

TEST(TactileRunController, NumbersRunsAndRefusesStaleOnes) {
    Gate gate;
    EXPECT_FALSE(gate.controller.launch(0)); // no ticket yet
    // Ids count up from 1, so after four runs the next is 5, which makes 4 a stale id and 6 one
    // not yet given out.
    for (int i = 0; i < 4; ++i) {
        gate.controller.begin(gate.ticket());
    }
    const int run = gate.controller.begin(gate.ticket(9));
    EXPECT_EQ(run, 5);
    EXPECT_EQ(gate.controller.ticket()->seed(), 9);
    gate.notified = 0;

    EXPECT_FALSE(gate.controller.launch(4));
    EXPECT_FALSE(gate.controller.settle(6));
    EXPECT_EQ(gate.notified, 0);
    EXPECT_TRUE(gate.controller.launch(5));
    EXPECT_TRUE(gate.controller.settle(5));
    EXPECT_TRUE(gate.controller.settled(5));
    // One signal each for launch, settle and settled; the refused calls added none.
    EXPECT_EQ(gate.notified, 3);
}

TEST(TactileRunController, RevealsOncePerRun) {
    Gate gate;
    const int run = gate.controller.begin(gate.ticket());
    // A refused reveal must not use up the run's single reveal, which the next line still gets.
    EXPECT_EQ(gate.controller.reveal(run - 1), std::nullopt);
    EXPECT_EQ(gate.controller.reveal(run), std::optional<bool>(true));
    EXPECT_TRUE(gate.controller.revealed());
    EXPECT_EQ(gate.controller.reveal(run), std::nullopt);
    // Phases of a revealed run are still its own.
    EXPECT_TRUE(gate.controller.settled(run));

    const int next = gate.controller.begin(gate.ticket());
    EXPECT_FALSE(gate.controller.revealed());
    EXPECT_EQ(gate.controller.reveal(run), std::nullopt);
    EXPECT_EQ(gate.controller.reveal(next), std::optional<bool>(true));
}

TEST(TactileRunController, CancelEndsTheRunWithoutAValue) {
    Gate gate;
    const int run = gate.controller.begin(gate.ticket());
    gate.notified = 0;
    gate.controller.cancel();
    EXPECT_EQ(gate.notified, 1);
    // Cancelling moves the id on, so a late callback holding the old id no longer matches.
    EXPECT_EQ(gate.controller.runId(), run + 1);
    EXPECT_FALSE(gate.controller.ticket().has_value());
    EXPECT_EQ(gate.controller.reveal(run), std::nullopt);
    EXPECT_FALSE(gate.controller.launch(run));
    // The cancelled run's id is not a run either.
    EXPECT_FALSE(gate.controller.launch(run + 1));
    EXPECT_EQ(gate.notified, 1);
}

} // namespace
} // namespace velmora
