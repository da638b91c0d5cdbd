/*
 * Checks the rules behind the roll page with plain calls: rolls and faces go in, and the texts,
 * signals and counters that the page would show come out. A session refuses rolls until it is set
 * ready; requestRoll then puts it in flight, and applyResult or rollFailed brings it out again.
 * The two helpers build a ready session and run one request with its result. Several tests play a
 * sequence of throws on one session, so each step starts from the state the last one left. The
 * flash gate and the layout arithmetic at the end need no session.
 */
#include "app/dice/dice_impact_flash_gate.h"
#include "app/dice/dice_roll_layout.h"
#include "app/dice/dice_roll_session.h"
#include "app/dice/dice_toss_tracker.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Each requestRoll here uses this strength; the deck text test reads it back as 0.28 through
// lastStrength().
const GestureStrength kStroke = DiceTossTracker::kButtonStroke;

// Skips the loading phase, since a session that is not ready refuses each request. No room is
// named, so the session picks its own.
DiceRollSession readySession(DiceGameMode mode, std::optional<DiceSpec> spec = std::nullopt) {
    DiceRollSession session(mode, spec, {}, DiceFinish::classicWhite);
    session.setReady(true);
    return session;
}

// Requests a roll and lands it on `faces`.
DiceRollSession::Result throwFaces(DiceRollSession& session, QList<int> faces) {
    // ASSERT_TRUE only works in functions returning void, so a refused roll is recorded as a
    // failure and applyResult still runs.
    EXPECT_TRUE(session.requestRoll(kStroke));
    EXPECT_TRUE(session.isRolling());
    return session.applyResult(DiceRollOutcome(std::move(faces)));
}

// The mode overrules arguments that do not suit it: craps is handed a d20 and still plays with two
// d6, and Cee-lo is handed an unknown room id and falls back to street_cash. Custom dice without a
// set start with one d6.
TEST(DiceRollSessionTest, ModesFixTheirSetRoomAndTitle) {
    const DiceRollSession custom(DiceGameMode::custom, std::nullopt, {}, DiceFinish::classicWhite);
    EXPECT_EQ(custom.spec(), DiceSpec::d6());
    EXPECT_EQ(custom.environment().id, QStringLiteral("table"));
    EXPECT_EQ(custom.profile().title, QStringLiteral("Custom Dice"));
    const DiceRollSession craps(DiceGameMode::craps, DiceSpec::d20(), {}, DiceFinish::classicWhite);
    EXPECT_EQ(craps.spec(), DiceSpec::twoD6());
    const DiceRollSession ceeLo(DiceGameMode::ceeLo, std::nullopt, QStringLiteral("nowhere"), DiceFinish::themed);
    EXPECT_EQ(ceeLo.spec(), DiceSpec::multi(DieKind::d6, 3));
    EXPECT_EQ(ceeLo.environment().id, QStringLiteral("street_cash"));
    // The expected text takes the emoji and name from the room itself, so only the separators, the
    // upper case and the finish suffix are fixed here.
    EXPECT_EQ(ceeLo.subtitle(), DiceEnvironment::streetCash().emoji + QStringLiteral("  ") +
                                    DiceEnvironment::streetCash().name.toUpper() +
                                    QStringLiteral("  \u2022  THEME COLOR"));
}

TEST(DiceRollSessionTest, RollsAreRefusedWhileLoadingInFlightOrWithoutDice) {
    DiceRollSession loading(DiceGameMode::custom, std::nullopt, {}, DiceFinish::classicWhite);
    EXPECT_FALSE(loading.requestRoll(kStroke));
    // A refused request must not count as a started roll; the same holds for the second request
    // during a throw below, where the count stays at 1.
    EXPECT_EQ(loading.rollsStarted(), 0);

    DiceRollSession session = readySession(DiceGameMode::custom);
    ASSERT_TRUE(session.requestRoll(kStroke));
    EXPECT_FALSE(session.requestRoll(kStroke)) << "a second roll during a throw";
    EXPECT_EQ(session.rollsStarted(), 1);
    // A failed throw leaves flight without a result, and the session stays ready: the next request
    // is accepted with no new setReady call.
    session.rollFailed();
    EXPECT_FALSE(session.isRolling());
    EXPECT_FALSE(session.hasResult());
    EXPECT_TRUE(session.requestRoll(kStroke));

    DiceRollSession empty = readySession(DiceGameMode::custom, DiceSpec::multi(DieKind::d6, 0));
    // This session is ready but its set holds zero dice. The optional is asserted before it is
    // dereferenced below, because reading an empty one is undefined behaviour.
    ASSERT_TRUE(empty.refusal().has_value());
    EXPECT_EQ(*empty.refusal(), DiceRollSession::noDiceMessage());
    EXPECT_FALSE(empty.canRoll());
    EXPECT_FALSE(empty.requestRoll(kStroke));
    EXPECT_FALSE(empty.isRolling());
}

// Two rounds on one session: 6 sets the point, 11 changes nothing, 7 loses, then 7 wins on the new
// come-out roll. The same total gives opposite verdicts by phase, so the order of the throws
// matters.
TEST(DiceRollSessionTest, CrapsAcrossRolls) {
    DiceRollSession session = readySession(DiceGameMode::craps);
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("START Craps"));
    EXPECT_EQ(session.statusTitle(), QStringLiteral("Come-out roll"));
    EXPECT_EQ(session.statusDescription(), QStringLiteral("7 or 11 wins. 2, 3, or 12 craps out."));

    // Calls requestRoll and applyResult separately, not through throwFaces, to look at the state
    // between them: the game is in progress from the request on, before the faces are known.
    ASSERT_TRUE(session.requestRoll(kStroke));
    EXPECT_TRUE(session.gameInProgress());
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("IN FLIGHT"));
    auto result = session.applyResult(DiceRollOutcome({2, 4}));
    EXPECT_FALSE(result.resolvedGame);
    EXPECT_EQ(result.historyText, QStringLiteral("2 + 4 = 6 (2d6)"));
    // 2 + 4 = 6 neither wins nor loses on the come-out roll, so it becomes the point and the round
    // stays open.
    EXPECT_EQ(session.craps().point(), 6);
    EXPECT_EQ(session.statusTitle(), QStringLiteral("Point is 6"));
    EXPECT_EQ(session.statusSignal(), DiceSignal::accent);
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("ROLL 2d6"));

    result = throwFaces(session, {5, 6});
    EXPECT_FALSE(result.resolvedGame) << "11 means nothing in the point phase";
    EXPECT_EQ(session.statusTitle(), QStringLiteral("11 \u2014 keep rolling"));

    result = throwFaces(session, {3, 4});
    EXPECT_TRUE(result.resolvedGame);
    EXPECT_EQ(result.historyText, QStringLiteral("3 + 4 = 7 (2d6)"));
    EXPECT_EQ(session.statusTitle(), QStringLiteral("7 \u2014 seven out"));
    EXPECT_EQ(session.statusDescription(), QStringLiteral("Seven arrived before the 6 point."));
    EXPECT_EQ(session.statusSignal(), DiceSignal::loss);
    // The verdict stays in the status after the round ends, while the button goes back to START
    // because the next request opens a new round.
    EXPECT_FALSE(session.gameInProgress());
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("START Craps"));

    // The next roll begins a new game from the come-out state: a natural.
    result = throwFaces(session, {6, 1});
    EXPECT_TRUE(result.resolvedGame);
    EXPECT_EQ(session.statusTitle(), QStringLiteral("7 \u2014 natural!"));
    EXPECT_EQ(session.statusSignal(), DiceSignal::win);
    // A natural wins without setting a point, and the 6 from the first round must not have carried
    // over.
    EXPECT_FALSE(session.craps().point().has_value());
    EXPECT_EQ(session.eyebrow(), QStringLiteral("YOU ROLLED"));
    EXPECT_EQ(session.heroText(), QStringLiteral("7"));
    EXPECT_EQ(session.detailText(), QStringLiteral("6 + 1 = 7"));
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("START Craps"));
    // Counts the results applied in both rounds: 6, 11, 7 and 7.
    EXPECT_EQ(session.resultsSoFar(), 4);
}

// 1-3-5 has no pair and is no special run, so the game stays open for another throw. In 2-5-2 the
// pair is the twos and the odd die, 5, is the point.
TEST(DiceRollSessionTest, CeeLoRerollKeepsTheGameAndAHandEndsIt) {
    DiceRollSession session = readySession(DiceGameMode::ceeLo);
    EXPECT_EQ(session.statusTitle(), QStringLiteral("Throw three dice"));
    EXPECT_EQ(session.shareDetail(), QStringLiteral("Three-dice street classic"));

    auto result = throwFaces(session, {1, 3, 5});
    EXPECT_FALSE(result.resolvedGame);
    EXPECT_TRUE(session.gameInProgress());
    EXPECT_EQ(session.statusTitle(), QStringLiteral("NO SCORE \u00B7 ROLL AGAIN"));
    EXPECT_EQ(session.statusSignal(), DiceSignal::accent);
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("ROLL 3d6"));

    result = throwFaces(session, {2, 5, 2});
    EXPECT_TRUE(result.resolvedGame);
    // The history keeps the faces in thrown order, 2-5-2, while the share text below sorts them to
    // 2, 2, 5.
    EXPECT_EQ(result.historyText, QStringLiteral("POINT 5 (2-5-2)"));
    EXPECT_EQ(session.heroText(), QStringLiteral("POINT 5"));
    EXPECT_EQ(session.eyebrow(), QStringLiteral("POINT ESTABLISHED"));
    EXPECT_EQ(session.shareResult(), QStringLiteral("POINT 5 (2 \u00B7 2 \u00B7 5)"));
    EXPECT_EQ(session.statusSignal(), DiceSignal::win);
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("START Cee-lo"));

    // The faces arrive out of order: 3, 1, 2 must still be read as 1-2-3, and 6, 4, 5 below as
    // 4-5-6.
    result = throwFaces(session, {3, 1, 2});
    EXPECT_EQ(session.statusTitle(), QStringLiteral("1-2-3 \u00B7 INSTANT LOSS"));
    EXPECT_EQ(session.statusDescription(), QStringLiteral("The lowest Cee-lo hand. House rules may vary."));
    EXPECT_EQ(session.statusSignal(), DiceSignal::loss);
    EXPECT_FALSE(result.celebrate);

    result = throwFaces(session, {6, 4, 5});
    EXPECT_TRUE(result.celebrate);
    EXPECT_EQ(session.celebration(), QStringLiteral("4-5-6 \u00B7 INSTANT WIN"));
    // Only 4-5-6 is counted. The point 5 hand also had the win signal, but it is not an instant
    // win.
    EXPECT_EQ(session.instantWins(), 1);
}

TEST(DiceRollSessionTest, CelebrationsAndHistoryTexts) {
    struct Case {
        DiceSpec spec;
        QList<int> faces;
        // Empty when the roll earns no celebration; the celebrate flag of the result has to agree
        // with it.
        std::optional<QString> celebration;
        QString history;
    };
    // A pair of one kind and a pair of mixed kinds get different texts for equal faces. The last
    // case has both dice at their highest face, 6 on the d6 and 8 on the d8, and still celebrates
    // nothing.
    const Case cases[] = {
        {DiceSpec::d20(), {20}, QStringLiteral("MAX ROLL!"), QStringLiteral("20 = 20 (1d20)")},
        {DiceSpec::d20(), {17}, std::nullopt, QStringLiteral("17 = 17 (1d20)")},
        {DiceSpec::twoD6(), {4, 4}, QStringLiteral("MATCHING DICE!"), QStringLiteral("4 + 4 = 8 (2d6)")},
        {DiceSpec::mixed({DieKind::d6, DieKind::d8}), {3, 3}, QStringLiteral("MATCHED FACES!"),
         QStringLiteral("3 + 3 = 6 (1d6 + 1d8)")},
        {DiceSpec::mixed({DieKind::d6, DieKind::d8}), {6, 8}, std::nullopt, QStringLiteral("6 + 8 = 14 (1d6 + 1d8)")},
    };
    for (const Case& c : cases) {
        DiceRollSession session = readySession(DiceGameMode::custom, c.spec);
        const auto result = throwFaces(session, c.faces);
        EXPECT_EQ(session.celebration(), c.celebration) << c.history.toStdString();
        EXPECT_EQ(result.celebrate, c.celebration.has_value());
        EXPECT_EQ(result.historyText, c.history);
        EXPECT_FALSE(result.resolvedGame) << "a custom roll never resolves a game";
    }
}

TEST(DiceRollSessionTest, DeckTextsBeforeDuringAndAfterARoll) {
    DiceRollSession session = readySession(DiceGameMode::custom, DiceSpec::d8());
    EXPECT_EQ(session.eyebrow(), QStringLiteral("READY TO THROW"));
    EXPECT_EQ(session.heroText(), QString());
    EXPECT_EQ(session.detailText(), QStringLiteral("Grab the die and throw it."));
    EXPECT_EQ(session.rollButtonLabel(), QStringLiteral("ROLL d8"));
    EXPECT_EQ(session.setCardText(), QStringLiteral("SET  1D8  \u00B7  RANGE 1\u20138"));
    EXPECT_EQ(session.arenaBadge(), QStringLiteral("1D8  \u2022  ARMED"));
    EXPECT_FALSE(session.shareVisible());
    ASSERT_TRUE(session.requestRoll(kStroke));
    EXPECT_EQ(session.eyebrow(), QStringLiteral("ROLLING"));
    EXPECT_EQ(session.heroText(), QStringLiteral("Rolling..."));
    EXPECT_EQ(session.detailText(), QString());
    EXPECT_EQ(session.arenaBadge(), QStringLiteral("1D8  \u2022  IN FLIGHT"));
    EXPECT_FALSE(session.shareVisible());
    EXPECT_DOUBLE_EQ(session.lastStrength(), 0.28);
    session.applyResult(DiceRollOutcome({8}));
    // 8 is the top face of a d8, so the celebration takes the place of the usual YOU ROLLED.
    EXPECT_EQ(session.eyebrow(), QStringLiteral("MAX ROLL!"));
    EXPECT_TRUE(session.shareVisible());
    EXPECT_EQ(session.shareResult(), QStringLiteral("8"));
    // For a single die the detail is just the set, as the result already is its face. The pair
    // below adds 3 + 4, which its total does not tell.
    EXPECT_EQ(session.shareDetail(), QStringLiteral("1d8"));

    DiceRollSession pair = readySession(DiceGameMode::custom, DiceSpec::twoD6());
    throwFaces(pair, {3, 4});
    EXPECT_EQ(pair.shareDetail(), QStringLiteral("2d6 \u00B7 3 + 4"));
    // The range is that of the total: two d6 run from 2 x 1 to 2 x 6.
    EXPECT_EQ(pair.setCardText(), QStringLiteral("SET  2D6  \u00B7  RANGE 2\u201312"));
}

// Only the dice decide: a new finish and room with the same 2d6 is lookOnly and keeps the result,
// while a third die makes the set replaced.
TEST(DiceRollSessionTest, ChangingTheSetKeepsTheResultOnlyForTheSameSet) {
    DiceRollSession session = readySession(DiceGameMode::custom, DiceSpec::twoD6());
    throwFaces(session, {2, 2});
    EXPECT_EQ(session.applySelection({DiceSpec::twoD6(), DiceFinish::themed, QStringLiteral("cyber_rolls")}),
              DiceRollSession::SetChange::lookOnly);
    EXPECT_TRUE(session.hasResult());
    EXPECT_EQ(session.environment().id, QStringLiteral("cyber_rolls"));
    EXPECT_EQ(session.finish(), DiceFinish::themed);
    EXPECT_EQ(session.applySelection({DiceSpec::multi(DieKind::d6, 3), DiceFinish::themed, QStringLiteral("table")}),
              DiceRollSession::SetChange::replaced);
    EXPECT_FALSE(session.hasResult());
    EXPECT_FALSE(session.shareVisible());
    // The 2, 2 thrown above is a matching pair, so this shows a celebration being cleared, not one
    // that was never there.
    EXPECT_FALSE(session.celebration().has_value());
    EXPECT_EQ(session.spec(), DiceSpec::multi(DieKind::d6, 3));
    EXPECT_EQ(session.environment().id, QStringLiteral("table"));
}

TEST(DiceImpactFlashGateTest, SpacedAtMostFourAndNoneUnderReducedMotion) {
    DiceImpactFlashGate gate;
    gate.beginRoll();
    const DiceImpactEvent far{3, 4.0, 40.0, -80.0};
    const auto first = gate.offer(far, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, QPointF(0.78, -0.38));
    EXPECT_FALSE(gate.offer(far, false)) << "within 0.12 s";
    int shown = 1;
    // Each step of 0.15 s exceeds the 0.12 s spacing, so only the cap can refuse here. The first
    // flash is already in shown, which leaves kMaxFlashes - 1 for the loop.
    for (int i = 0; i < 10; ++i) {
        gate.advance(0.15);
        shown += gate.offer({4, 3.0, 8.0, 17.0}, false) ? 1 : 0;
    }
    EXPECT_EQ(shown, DiceImpactFlashGate::kMaxFlashes);
    gate.beginRoll();
    // beginRoll has lifted the cap. An offer refused for reduced motion uses up nothing: the next
    // one succeeds with no time passed between them.
    EXPECT_FALSE(gate.offer(far, true));
    const auto centre = gate.offer({5, 2.0, 8.0, 17.0}, false);
    ASSERT_TRUE(centre);
    EXPECT_EQ(*centre, QPointF(0.5, 0.7));
}

TEST(DiceRollLayoutTest, DeckBesideOrBelowTheArena) {
    EXPECT_TRUE(DiceRollLayout::sideDeck(1000, 700));
    // The same 34 percent share would give 238 at a width of 700 and 680 at 2000; the 300 and 390
    // expected below show a lower and an upper limit.
    EXPECT_DOUBLE_EQ(DiceRollLayout::deckWidth(1000), 340);
    EXPECT_FALSE(DiceRollLayout::sideDeck(1000, 930));
    EXPECT_FALSE(DiceRollLayout::sideDeck(690, 400));
    // At a width of 1000 the height decides: 480 is compact, 700 is not.
    EXPECT_TRUE(DiceRollLayout::compact(1000, 480));
    EXPECT_FALSE(DiceRollLayout::compact(1000, 700));
    EXPECT_FALSE(DiceRollLayout::compact(690, 400)) << "only a side deck is compact";
    EXPECT_DOUBLE_EQ(DiceRollLayout::deckWidth(700), 300);
    EXPECT_DOUBLE_EQ(DiceRollLayout::deckWidth(2000), 390);
}

} // namespace
} // namespace velmora
