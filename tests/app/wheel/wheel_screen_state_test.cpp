/*
 * Drives the wheel screen and the item editor without a view. For the wheel, the fixture plays the
 * part of the 3D stage: it steps the controller frame by frame and passes detents, the stop and
 * phase changes on to the state, which turns them into a winner, haptics and a history entry. Time
 * comes from a counter that the fixture advances, so throttling does not depend on how fast the
 * test runs. History writes, clipboard reads and start hooks finish asynchronously, so tests let
 * the event loop run before checking their effects.
 */
#include "app/adventure/adventure_catalog.h"
#include "app/services/history_service.h"
#include "app/wheel/snap_edit_items_state.h"
#include "app/wheel/wheel_screen_state.h"
#include "support/fake_preferences.h"
#include "support/qstring_printer.h"
#include "support/run_task.h"
#include "tests/app/wheel/scripted_random.h"

#include <QCoroTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmora {
namespace {

using Haptic = WheelScreenState::Haptic;

// Global because a Qt message handler is a plain function pointer and cannot capture. A test that
// installs the handler has to clear this list first and put the old handler back afterwards.
QStringList gWarnings;
void captureWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg) {
        gWarnings << message;
    }
}

// A wheel screen without a view: the test forwards the controller's results
// the way the 3D stage does.
class WheelScreenStateTest : public ::testing::Test {
protected:
    // start() comes last so that it runs with options, mode, haptic sink and clock in place. Both
    // lambdas capture the fixture, so a returned state must not outlive the test.
    std::unique_ptr<WheelScreenState> open(const QStringList& options, const QString& mode = "wheel") {
        auto state = std::make_unique<WheelScreenState>();
        state->setInitialOptions(options);
        state->setModeName(mode);
        state->setHapticSink([this](Haptic kind) { haptics.push_back(kind); });
        state->setClock([this] { return nowMs; });
        state->start();
        return state;
    }
    // Detents go first, then the stop, then the new phase. A phase is passed on only when it
    // differs from the last one seen, and that one is remembered by the fixture, not per state,
    // even when a test opens several.
    void forward(WheelScreenState& state, const Wheel3dAdvanceResult& result) {
        for (const Wheel3dDetentEvent& detent : result.detents) {
            state.onWheelDetent(detent);
        }
        if (result.settled) {
            state.onWheelSettled(*result.settled);
        }
        if (!phase || *phase != result.snapshot.phase) {
            phase = result.snapshot.phase;
            state.onWheelMotionChanged(*phase);
        }
    }
    // Runs the wheel until it rests, 60 frames a second.
    void runToRest(WheelScreenState& state) {
        // 3000 frames are 50 seconds of wheel time, a bound that turns an endless spin into a
        // failure. FAIL() leaves only this helper, so the calling test carries on.
        for (int i = 0; i < 3000; ++i) {
            nowMs += 16;
            const Wheel3dAdvanceResult result = state.controller()->advance(1.0 / 60);
            forward(state, result);
            if (result.settled) {
                return;
            }
        }
        FAIL() << "the wheel never came to rest";
    }
    // The hand-made result carries only the phase, so the state learns of the drag before the
    // wheel is released. Passing an outcome to endDrag() makes the stop a planned one; with
    // nullopt the wheel just glides.
    void plannedSpin(WheelScreenState& state) {
        state.controller()->beginDrag();
        forward(state, {state.controller()->snapshot(), {}, std::nullopt});
        state.controller()->endDrag(state.nextOutcome(), 9.0);
        runToRest(state);
    }
    std::vector<HistoryEntry> history() { return testing::runTask(HistoryService::instance().getEntries()); }

    testing::FakePreferences prefs;
    std::vector<Haptic> haptics;
    std::optional<Wheel3dMotionPhase> phase;
    qint64 nowMs = 1'000'000;
};

TEST_F(WheelScreenStateTest, OpensWithFourToSixCatalogueActivitiesOrThePassedOptions) {
    const auto fresh = open({});
    EXPECT_GE(fresh->count(), 4);
    EXPECT_LE(fresh->count(), 6);
    EXPECT_EQ(fresh->options().removeDuplicates(), 0);
    for (const QString& option : fresh->options()) {
        EXPECT_TRUE(allActivities().contains(option)) << option.toStdString();
    }
    EXPECT_EQ(fresh->controller()->sliceCount(), fresh->count());
    EXPECT_EQ(fresh->slices().front().id, "option-0");

    const auto single = open({"only"});
    EXPECT_FALSE(single->stageShown());
    EXPECT_EQ(single->needsOptionsText(), "ADD AT LEAST TWO CHOICES");
    // The controller keeps two slices even with one option, so its slice count cannot tell how
    // many options there are.
    EXPECT_EQ(single->controller()->sliceCount(), 2);
}

TEST_F(WheelScreenStateTest, APlannedStopShowsTheDrawnWinnerAndWritesItToTheHistory) {
    const auto state = open({"red", "green", "blue", "gold"});
    // Read ahead of the spin. plannedSpin() asks for the outcome again, so the checks below hold
    // only if both calls return the same draw.
    const Wheel3dOutcome planned = *state->nextOutcome();
    ASSERT_TRUE(planned.label);
    EXPECT_TRUE(planned.id->startsWith("wheel-"));
    plannedSpin(*state);
    ASSERT_TRUE(state->hasWinner());
    EXPECT_EQ(state->winner(), *planned.label);
    EXPECT_EQ(state->winnerIndex(), planned.sliceIndex);
    EXPECT_EQ(state->pointerNumber(), planned.sliceIndex + 1);
    EXPECT_EQ(state->confettiShots(), 1);
    EXPECT_EQ(state->impactShots(), 1);
    EXPECT_FALSE(state->decisionOpen());
    // One medium haptic when the decision opened, throttled detent clicks, one heavy at the end.
    ASSERT_GE(haptics.size(), 2u);
    EXPECT_EQ(haptics.front(), Haptic::Medium);
    EXPECT_EQ(haptics.back(), Haptic::Heavy);
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), Haptic::Medium), 1);

    // The entry is written asynchronously; looking right after the stop could find the history
    // still empty.
    QTest::qWait(50);
    const auto entries = history();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type(), "wheel");
    EXPECT_EQ(entries[0].result(), *planned.label);
    EXPECT_EQ(entries[0].options(), std::optional<QStringList>(QStringList{"red", "green", "blue", "gold"}));

    // While the banner shows, a further stop decides nothing.
    plannedSpin(*state);
    QTest::qWait(50);
    EXPECT_EQ(history().size(), 1u);
    state->spinAgain();
    EXPECT_FALSE(state->hasWinner());
}

TEST_F(WheelScreenStateTest, AGlideLeavesTheDecisionOpenUntilTheNextPlannedStop) {
    const auto state = open({"a", "b", "c"}, "snap");
    state->controller()->beginDrag();
    forward(*state, {state->controller()->snapshot(), {}, std::nullopt});
    nowMs += 500;
    // No outcome is handed over, so this stop has no winner and the decision stays open. The
    // planned stop that follows closes the same decision, which is why a single Medium haptic is
    // counted over both.
    state->controller()->endDrag(std::nullopt, 0.0);
    runToRest(*state);
    EXPECT_FALSE(state->hasWinner());
    EXPECT_TRUE(state->decisionOpen());
    plannedSpin(*state);
    EXPECT_TRUE(state->hasWinner());
    EXPECT_EQ(std::count(haptics.begin(), haptics.end(), Haptic::Medium), 1); // no second opening
    QTest::qWait(50);
    EXPECT_EQ(history().at(0).type(), "wheel"); // "snap" reports to analytics only
}

TEST_F(WheelScreenStateTest, RemoveWinnerKeepsAtLeastTwoOptions) {
    for (const auto& [options, left] : {std::pair{QStringList{"a", "b", "c"}, 2}, std::pair{QStringList{"a", "b"}, 2}}) {
        const auto state = open(options);
        state->setRemoveWinnerAfterSpin(true);
        plannedSpin(*state);
        // Read before spinAgain(), which clears the banner and removes the winner. Three options
        // shrink to two and lose it; two options stay two and keep it.
        const QString winner = state->winner();
        state->spinAgain();
        EXPECT_EQ(state->count(), left);
        EXPECT_EQ(state->options().contains(winner), options.size() == 2);
    }
    const auto off = open({"a", "b", "c"});
    plannedSpin(*off);
    off->spinAgain();
    EXPECT_EQ(off->count(), 3);
}

TEST_F(WheelScreenStateTest, EditsAreRefusedWhileTheWheelMoves) {
    const auto state = open({"b", "A", "a"});
    EXPECT_TRUE(state->sortOptions());
    EXPECT_EQ(state->options(), (QStringList{"A", "a", "b"}));
    state->controller()->flick(state->nextOutcome());
    forward(*state, {state->controller()->snapshot(), {}, std::nullopt});
    EXPECT_TRUE(state->isBusy());
    EXPECT_FALSE(state->canShuffle());
    EXPECT_FALSE(state->canAdd());
    EXPECT_FALSE(state->sortOptions());
    EXPECT_FALSE(state->shuffleOptions());
    EXPECT_FALSE(state->removeOption(0));
    EXPECT_FALSE(state->clearAll());
    EXPECT_FALSE(state->openWorkshop());
    EXPECT_FALSE(state->appendOptions({"new"}));
    // The same removal that was refused above succeeds once the wheel rests, so the motion was
    // what blocked it.
    runToRest(*state);
    EXPECT_TRUE(state->removeOption(0));
    EXPECT_EQ(state->count(), 2);
    EXPECT_FALSE(state->hasWinner()); // an edit clears the banner
}

TEST_F(WheelScreenStateTest, PastingChecksBusyAgainAfterTheClipboardRead) {
    const auto state = open({"a", "b"});
    QStringList snacks;
    QObject::connect(state.get(), &WheelScreenState::snackBarRequested, [&](const QString& text) { snacks << text; });
    state->setClipboardReader([]() -> QCoro::Task<std::optional<QString>> {
        co_return QStringLiteral("x\n\ny\na");
    });
    state->pasteFromClipboard();
    QTest::qWait(20);
    EXPECT_EQ(state->options(), (QStringList{"a", "b", "x", "y", "a"}));
    EXPECT_EQ(snacks.back(), "Added 3 items from clipboard");

    // The wheel starts moving while the clipboard is read: nothing is appended.
    WheelScreenState* raw = state.get();
    // The drag starts inside the read, when the paste is already under way, so a check made only
    // at the start would let "late" through. It is not forwarded to the state either, so the
    // controller itself has to show that the wheel is busy.
    state->setClipboardReader([raw]() -> QCoro::Task<std::optional<QString>> {
        raw->controller()->beginDrag();
        co_return QStringLiteral("late");
    });
    state->pasteFromClipboard();
    QTest::qWait(20);
    EXPECT_EQ(state->count(), 5);

    // Brings the wheel to rest first; otherwise the next paste would be refused as busy and never
    // get to the empty clipboard.
    raw->controller()->endDrag(std::nullopt, 0.0);
    runToRest(*state);
    state->setClipboardReader([]() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
    state->pasteFromClipboard();
    QTest::qWait(20);
    EXPECT_EQ(snacks.back(), "Nothing to paste from clipboard");
}

TEST_F(WheelScreenStateTest, AcceptModeHandsTheWinnerBackAndLogsAFailingCallback) {
    const auto state = open({"Museum", "Park", "Market"}, "adventure");
    QStringList accepted;
    state->setAcceptCallback([&](QString winner) -> QCoro::Task<void> {
        accepted << winner;
        throw std::runtime_error("maps search failed");
        // Never reached, but it makes the lambda a coroutine, so the exception is stored in the
        // task and surfaces when the task is awaited, instead of being thrown straight out of the
        // call.
        co_return;
    });
    EXPECT_TRUE(state->acceptMode());
    EXPECT_EQ(state->primaryLabel(), "GO");
    plannedSpin(*state);
    const QString winner = state->winner();
    gWarnings.clear();
    const auto previous = qInstallMessageHandler(captureWarnings);
    state->acceptWinner();
    QTest::qWait(20);
    // Restored before the assertions, because a failing ASSERT returns at once and would leave the
    // capturing handler installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_EQ(accepted, QStringList{winner});
    EXPECT_FALSE(state->hasWinner());
    ASSERT_FALSE(gWarnings.isEmpty());
    EXPECT_TRUE(gWarnings.join("\n").contains("maps search failed"));
    QTest::qWait(50);
    EXPECT_EQ(history().at(0).type(), "adventure");
}

TEST_F(WheelScreenStateTest, SharingUsesTheModeDefaultsUnlessGivenTitles) {
    const auto state = open({"a", "b", "c", "d", "e"});
    QStringList shared;
    state->setShareHook([&](QQuickItem*, QString title, QString detail, QString text) {
        // Each share adds three strings, so a size of 3 below means exactly one call, and the
        // earlier attempt without a winner added nothing.
        shared << title << detail << text;
    });
    state->shareWinner(nullptr); // nothing to share without a winner
    EXPECT_TRUE(shared.isEmpty());
    plannedSpin(*state);
    state->shareWinner(nullptr);
    ASSERT_EQ(shared.size(), 3);
    EXPECT_EQ(shared[0], "Wheel Spin");
    EXPECT_EQ(shared[1], "5 options");
    EXPECT_TRUE(shared[2].startsWith("Wheel Spin: " + state->winner() + "! \u2014 Velmora\n"));
}

TEST(SnapEditItemsState, CollectsTrimmedChoicesAndStartsTheWheelOnce) {
    testing::FakePreferences prefs;
    SnapEditItemsState editor;
    editor.setNotice(SnapEditItemsState::kUnavailableNotice);
    EXPECT_EQ(editor.title(), "Enter Choices (0)");
    EXPECT_FALSE(editor.canStart());
    QStringList snacks;
    QObject::connect(&editor, &SnapEditItemsState::snackBarRequested, [&](const QString& t) { snacks << t; });
    editor.proceedToWheel();
    EXPECT_EQ(snacks.back(), "Need at least 2 items to spin");

    EXPECT_FALSE(editor.addItem("   "));
    EXPECT_TRUE(editor.addItem("  tea  "));
    EXPECT_TRUE(editor.addItem("tea"));
    EXPECT_EQ(editor.items(), (QStringList{"tea", "tea"})); // duplicates are kept
    EXPECT_FALSE(editor.editItem(0, "  "));
    EXPECT_TRUE(editor.editItem(0, " coffee "));
    EXPECT_TRUE(editor.addItem("juice"));
    // The second index is the position the item ends up in: coffee, tea, juice becomes juice,
    // coffee, tea.
    EXPECT_TRUE(editor.moveItem(2, 0));
    EXPECT_EQ(editor.items(), (QStringList{"juice", "coffee", "tea"}));
    EXPECT_TRUE(editor.removeItem(2));
    EXPECT_TRUE(editor.canStart());
    EXPECT_TRUE(editor.removeItem(1));
    EXPECT_FALSE(editor.canStart());
    EXPECT_TRUE(editor.addItem(QString(100, QLatin1Char('z'))));
    EXPECT_EQ(editor.items().back().size(), 80);

    // Fills up from the two items held at this point to the limit of 32, after which addItem() has
    // to refuse.
    for (int i = editor.count(); i < 32; ++i) {
        editor.addItem(QStringLiteral("i%1").arg(i));
    }
    EXPECT_FALSE(editor.canAdd());
    EXPECT_FALSE(editor.addItem("one more"));

    QList<QStringList> opened;
    editor.setOpenWheel([&](const QStringList& items) { opened << items; });
    bool release = false;
    // Holds the start open until release is set, polling every 5 ms, so that the second
    // proceedToWheel() arrives while the first is pending. It has to be ignored, or the wheel
    // would open twice.
    editor.setBeforeStart([&]() -> QCoro::Task<void> {
        while (!release) {
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        }
    });
    editor.proceedToWheel();
    editor.proceedToWheel(); // already starting
    EXPECT_TRUE(editor.isStarting());
    EXPECT_EQ(editor.doneLabel(), "Starting");
    release = true;
    QTest::qWait(50);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].size(), 32);
}

TEST(SnapEditItemsState, AFailedStartClearsTheFlagAndSaysSo) {
    SnapEditItemsState editor;
    editor.setItems({"a", "b"});
    QStringList snacks;
    QObject::connect(&editor, &SnapEditItemsState::snackBarRequested, [&](const QString& t) { snacks << t; });
    // A failing hook has to keep the wheel closed, which the FAIL() below guards, and clear the
    // starting flag so that the user can try again.
    editor.setBeforeStart([]() -> QCoro::Task<void> {
        throw std::runtime_error("no");
        co_return;
    });
    editor.setOpenWheel([](const QStringList&) { FAIL(); });
    editor.proceedToWheel();
    QTest::qWait(20);
    EXPECT_FALSE(editor.isStarting());
    EXPECT_EQ(snacks.back(), "Could not start the wheel. Try again.");
    EXPECT_EQ(editor.title(), "Edit Items (2)");
}

} // namespace
} // namespace velmora
