/*
 * Drives BracketTournament from choosing names to a champion, with the clock passed in and the
 * random seed fixed so that runs repeat. Setup turns text or a preset into choices, startBracket
 * draws the entrants, and advance or a fate pick then decides one match at a time. Winners gather
 * in nextRound until the round is full and becomes the current one. A fate pick takes two calls
 * linked by a ticket, and the tests pin which tickets still count after a reset.
 */
#include "app/minigames/bracket/bracket_tournament.h"

#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace std::chrono_literals;

namespace velmora {
namespace {

const MinigameTime kT0{};

QStringList names(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) {
        list.append(QStringLiteral("Choice %1").arg(i));
    }
    return list;
}

// A new bracket starts with a preset, and setting the size redraws its sample. The typed text goes
// in last, replaces that sample and ends the preset.
BracketTournament typed(const QStringList& choices, int size, std::int64_t seed = 7) {
    BracketTournament bracket(seed);
    bracket.setTargetSize(size);
    bracket.editChoices(choices.join(QLatin1Char('\n')));
    return bracket;
}

// Both lists are taken by value, so sorting leaves the caller's order alone. Repeated names count,
// unlike in a set comparison.
bool isPermutationOf(QStringList a, QStringList b) {
    a.sort();
    b.sort();
    return a == b;
}

TEST(BracketParseTest, SplitsTrimsAndDropsCaseDuplicates) {
    const QString text = QStringLiteral("Tea, tea ,TEA\nCoffee,,\n   Juice  ,Milk");
    // The first spelling wins: "Tea" stays while "tea" and "TEA" are dropped. Commas and line
    // breaks both separate, and empty pieces vanish.
    EXPECT_EQ(BracketTournament::parseOptions(text),
              (QStringList{"Tea", "Coffee", "Juice", "Milk"}));
    EXPECT_TRUE(BracketTournament::parseOptions(QStringLiteral(" ,\n, ")).isEmpty());
}

TEST(BracketSetupTest, StartsWithEightFoodsFromThePreset) {
    BracketTournament bracket(1);
    EXPECT_EQ(bracket.phase(), BracketPhase::setup);
    EXPECT_EQ(bracket.targetSize(), 8);
    EXPECT_EQ(bracket.presetPool(), BracketPreset::foods);
    const QStringList lines = bracket.choicesText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 8);
    const QSet<QString> pool(bracketPresetPool(BracketPreset::foods).begin(),
                             bracketPresetPool(BracketPreset::foods).end());
    for (const QString& line : lines) {
        EXPECT_TRUE(pool.contains(line)) << line.toStdString();
    }
    // The set has as many names as there are lines, so the sample holds no name twice.
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 8);
}

TEST(BracketSetupTest, PoolsAreLargeEnoughAndCaseDistinct) {
    // These sizes pair with allBracketPresets by index, so a preset added there needs its size
    // added here too.
    const std::array<int, 3> expectedSizes{45, 45, 32};
    for (std::size_t i = 0; i < allBracketPresets.size(); ++i) {
        const QStringList& pool = bracketPresetPool(allBracketPresets[i]);
        EXPECT_EQ(pool.size(), expectedSizes[i]);
        // Getting the same list back shows that no pool name contains a comma, has blanks around
        // it or repeats another in different case. Such a name would be split, trimmed or lost on
        // the way to the entrants.
        EXPECT_EQ(BracketTournament::parseOptions(pool.join(QLatin1Char(','))), pool);
    }
    EXPECT_EQ(bracketPresetPool(BracketPreset::party).last(), QStringLiteral("Lucky seat"));
}

TEST(BracketSetupTest, SizeDrawsANewSampleOnlyWhilePresetIsActive) {
    BracketTournament bracket(3);
    bracket.loadPreset(BracketPreset::activities);
    const QString first = bracket.choicesText();
    // The size is already 8 here, yet setting it still draws a new sample while a preset is
    // active.
    bracket.setTargetSize(8);
    EXPECT_NE(bracket.choicesText(), first);
    bracket.setTargetSize(16);
    EXPECT_EQ(bracket.choicesText().split(QLatin1Char('\n')).size(), 16);

    // Editing by hand ends the preset, so a later size change keeps the typed lines instead of
    // drawing over them.
    bracket.editChoices(QStringLiteral("a\nb\nc\nd"));
    EXPECT_FALSE(bracket.presetPool().has_value());
    bracket.setTargetSize(4);
    EXPECT_EQ(bracket.choicesText(), QStringLiteral("a\nb\nc\nd"));
    // A refused size throws before anything changes, so the 4 set above remains.
    EXPECT_THROW(bracket.setTargetSize(5), ArgumentError);
    EXPECT_EQ(bracket.targetSize(), 4);
}

TEST(BracketSetupTest, PasteNeedsNonBlankText) {
    BracketTournament bracket(4);
    const QString before = bracket.choicesText();
    // No clipboard text, an empty string and mere white space are all refused, and a refused paste
    // leaves both the choices and the preset as they were.
    for (const std::optional<QString>& clip :
         {std::optional<QString>{}, std::optional<QString>{QString()},
          std::optional<QString>{QStringLiteral("  \n\t ")}}) {
        EXPECT_FALSE(bracket.pasteOptions(clip));
        EXPECT_EQ(bracket.choicesText(), before);
        EXPECT_EQ(bracket.presetPool(), BracketPreset::foods);
    }
    EXPECT_TRUE(bracket.pasteOptions(QStringLiteral("  x, y\nz  ")));
    // Only the outer blanks are trimmed. The comma inside stays, because splitting into names
    // happens when the text is parsed, not when it is pasted.
    EXPECT_EQ(bracket.choicesText(), QStringLiteral("x, y\nz"));
    EXPECT_FALSE(bracket.presetPool().has_value());
}

TEST(BracketSetupTest, ShuffleNormalisesTypedChoicesOrResamplesPreset) {
    BracketTournament bracket(5);
    // Parsing gives b, a and c, since the empty piece goes and "A" repeats "a". The shuffle writes
    // them back one per line, in an order the test leaves open.
    bracket.editChoices(QStringLiteral("b, a,,A\n c"));
    bracket.shuffleEntries();
    const QStringList lines = bracket.choicesText().split(QLatin1Char('\n'));
    EXPECT_TRUE(isPermutationOf(lines, {"a", "b", "c"}));
    EXPECT_FALSE(bracket.presetPool().has_value());

    bracket.loadPreset(BracketPreset::party);
    const QString sample = bracket.choicesText();
    // With a preset active a shuffle draws a new sample from the pool and keeps the preset
    // selected.
    bracket.shuffleEntries();
    EXPECT_NE(bracket.choicesText(), sample);
    EXPECT_EQ(bracket.presetPool(), BracketPreset::party);
}

TEST(BracketStartTest, TooFewChoicesStayInSetup) {
    struct Case {
        int choices;
        int size;
        QString message;
    };
    // The minimum of 4 is checked before the chosen size, so 3 names for a bracket of 16 report
    // the minimum. From 4 names on, the message gives the size that is missing.
    const Case cases[] = {
        {3, 4, "Add at least 4 choices"},
        {3, 8, "Add at least 4 choices"},
        {3, 16, "Add at least 4 choices"},
        {5, 8, "Need 8 choices for this bracket"},
        {15, 16, "Need 16 choices for this bracket"},
    };
    for (const Case& c : cases) {
        BracketTournament bracket = typed(names(c.choices), c.size);
        const BracketStartResult result = bracket.startBracket(kT0);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(bracket.phase(), BracketPhase::setup);
        // A refused start leaves no trace: no start time and no entrants from a half-made draw.
        EXPECT_FALSE(bracket.startedAt().has_value());
        EXPECT_TRUE(bracket.entrants().isEmpty());
    }
}

TEST(BracketStartTest, SeedsTheFirstChoicesInTextOrder) {
    BracketTournament bracket = typed(names(20), 16);
    const BracketStartResult result = bracket.startBracket(kT0);
    ASSERT_TRUE(result.started);
    EXPECT_TRUE(result.message.isEmpty());
    EXPECT_EQ(bracket.phase(), BracketPhase::battle);
    // Of the 20 names only the first 16 in the text may take part. Their order in the draw is left
    // open, so the lists are compared as permutations.
    EXPECT_TRUE(isPermutationOf(bracket.entrants(), names(16)));
    EXPECT_EQ(bracket.currentRound(), bracket.entrants());
    // The history gets the opening round at the start, not when that round ends.
    EXPECT_EQ(bracket.rounds(), QList<QStringList>{bracket.entrants()});
    EXPECT_EQ(bracket.round(), 1);
    EXPECT_EQ(bracket.matchIndex(), 0);
    EXPECT_EQ(bracket.startedAt(), kT0);
    EXPECT_EQ(bracket.abandonedStage(), QStringLiteral("round_1"));
}

// Plays a whole bracket, always picking the right-hand contender.
TEST(BracketPlayTest, ChampionAfterSizeMinusOneDecisions) {
    struct Case {
        int size;
        int rounds;
    };
    for (const Case c : {Case{4, 2}, Case{8, 3}, Case{16, 4}}) {
        SCOPED_TRACE(c.size);
        BracketTournament bracket = typed(names(c.size), c.size, 11);
        ASSERT_TRUE(bracket.startBracket(kT0).started);
        int decisions = 0;
        BracketAdvanceResult last;
        while (bracket.phase() == BracketPhase::battle) {
            const auto match = bracket.currentMatch();
            ASSERT_TRUE(match.has_value());
            // Two names left means the final, which has to be the last round: 8 names shrink to 4
            // and then 2, so their final is round 3.
            if (bracket.currentRound().size() == 2) {
                EXPECT_EQ(bracket.round(), c.rounds);
            }
            // Every decision carries the same time, 1500 ms after the start. The last result must
            // report that span, measured from startBracket.
            last = bracket.advance(match->second, kT0 + 1500ms);
            ++decisions;
            // An ignored call would leave the phase at battle and the loop would never end, so
            // this check has to be fatal.
            ASSERT_NE(last.kind, BracketAdvance::ignored);
        }
        // Each match knocks out one name, so 8 entrants need 7 decisions.
        EXPECT_EQ(decisions, c.size - 1);
        EXPECT_EQ(last.kind, BracketAdvance::champion);
        EXPECT_EQ(last.elapsedMs, 1500);
        EXPECT_EQ(bracket.phase(), BracketPhase::complete);
        EXPECT_EQ(bracket.champion(), last.winner);
        // The start time and the abandoned stage exist only while a bracket is being played, so
        // finishing it clears both.
        EXPECT_FALSE(bracket.startedAt().has_value());
        EXPECT_FALSE(bracket.abandonedStage().has_value());
        // The history has one entry more than the rounds played, because the champion is added as
        // a final list of one name.
        ASSERT_EQ(bracket.rounds().size(), c.rounds + 1);
        EXPECT_EQ(bracket.rounds().last(), QStringList{last.winner});
        // Right-hand picks: the champion is the last seed, and each round
        // holds every second name of the one before.
        EXPECT_EQ(last.winner, bracket.entrants().last());
        // Seeds a, b, c, d give b, d and then d: the odd positions of each round make up the next.
        for (qsizetype r = 1; r < bracket.rounds().size(); ++r) {
            const QStringList& before = bracket.rounds().at(r - 1);
            QStringList expected;
            for (qsizetype i = 1; i < before.size(); i += 2) {
                expected.append(before.at(i));
            }
            EXPECT_EQ(bracket.rounds().at(r), expected);
        }
    }
}

TEST(BracketPlayTest, WinnersMeetInMatchOrder) {
    BracketTournament bracket = typed(names(8), 8);
    ASSERT_TRUE(bracket.startBracket(kT0).started);
    const QStringList seeds = bracket.entrants();
    // Pairs are neighbours in the draw: 0 with 1, 2 with 3 and so on. The match index points at
    // the left name of the pair and so moves by 2.
    EXPECT_EQ(bracket.advance(seeds[0], kT0).kind, BracketAdvance::nextMatch);
    EXPECT_EQ(bracket.matchIndex(), 2);
    bracket.advance(seeds[3], kT0);
    bracket.advance(seeds[4], kT0);
    EXPECT_EQ(bracket.nextRound(), (QStringList{seeds[0], seeds[3], seeds[4]}));
    // The fourth decision completes the round. The collected winners become the current round,
    // nextRound is emptied and the index returns to 0.
    EXPECT_EQ(bracket.advance(seeds[7], kT0).kind, BracketAdvance::nextRound);
    EXPECT_EQ(bracket.round(), 2);
    EXPECT_EQ(bracket.matchIndex(), 0);
    EXPECT_TRUE(bracket.nextRound().isEmpty());
    // The winners of the first two matches meet next, so the order of decisions carries over into
    // the pairing.
    EXPECT_EQ(bracket.currentMatch(), std::make_pair(seeds[0], seeds[3]));
    EXPECT_EQ(bracket.abandonedStage(), QStringLiteral("round_2"));
}

TEST(BracketPlayTest, AdvanceIgnoresOutsideBattleAndForeignNames) {
    BracketTournament bracket = typed(names(4), 4);
    EXPECT_EQ(bracket.advance(QStringLiteral("Choice 1"), kT0).kind, BracketAdvance::ignored);
    ASSERT_TRUE(bracket.startBracket(kT0).started);
    const QStringList seeds = bracket.entrants();
    // This name is in the bracket but plays in the second match. Only the two current contenders
    // are accepted, and a refused name moves nothing.
    EXPECT_EQ(bracket.advance(seeds[2], kT0).kind, BracketAdvance::ignored);
    EXPECT_EQ(bracket.advance(QStringLiteral("Someone else"), kT0).kind, BracketAdvance::ignored);
    EXPECT_TRUE(bracket.nextRound().isEmpty());
    EXPECT_EQ(bracket.matchIndex(), 0);
}

TEST(BracketFateTest, FatePickBlocksTapsAndPicksAContender) {
    BracketTournament bracket = typed(names(4), 4);
    ASSERT_TRUE(bracket.startBracket(kT0).started);
    const auto match = *bracket.currentMatch();
    // The ticket marks a pick as pending. Until it is completed the match accepts neither a tap
    // nor a second pick, so only one of them can decide it.
    const auto ticket = bracket.beginFatePick();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_TRUE(bracket.isResolving());
    EXPECT_FALSE(bracket.beginFatePick().has_value());
    EXPECT_EQ(bracket.advance(match.first, kT0).kind, BracketAdvance::ignored);

    const BracketAdvanceResult picked = bracket.completeFatePick(*ticket, kT0 + 650ms);
    EXPECT_FALSE(bracket.isResolving());
    EXPECT_EQ(picked.kind, BracketAdvance::nextMatch);
    EXPECT_TRUE(picked.winner == match.first || picked.winner == match.second);
    EXPECT_EQ(bracket.nextRound(), QStringList{picked.winner});
    // The same ticket cannot decide twice.
    EXPECT_EQ(bracket.completeFatePick(*ticket, kT0 + 700ms).kind, BracketAdvance::ignored);
}

TEST(BracketFateTest, FateDrawsBothSides) {
    QSet<int> sides;
    // One seed shows only one side, so up to 40 are tried and the loop stops once both have been
    // picked. A draw that always favours one side leaves the set at size 1 and fails.
    for (std::int64_t seed = 0; seed < 40 && sides.size() < 2; ++seed) {
        BracketTournament bracket = typed(names(4), 4, seed);
        ASSERT_TRUE(bracket.startBracket(kT0).started);
        const auto match = *bracket.currentMatch();
        // The ticket is begun and completed in one expression: the argument is evaluated before
        // the call, so the pick is pending by the time it is resolved.
        const auto picked = bracket.completeFatePick(*bracket.beginFatePick(), kT0);
        sides.insert(picked.winner == match.first ? 0 : 1);
    }
    EXPECT_EQ(sides.size(), 2);
}

TEST(BracketFateTest, PickFromBeforeAResetIsDropped) {
    BracketTournament bracket = typed(names(4), 4);
    ASSERT_TRUE(bracket.startBracket(kT0).started);
    const auto stale = bracket.beginFatePick();
    // The reset ends the pending pick but cannot take back the ticket its caller holds. A
    // completion that arrives late must not decide a match of the next bracket, even though the
    // same names play again.
    bracket.reset();
    EXPECT_FALSE(bracket.isResolving());
    ASSERT_TRUE(bracket.startBracket(kT0 + 100ms).started);
    EXPECT_EQ(bracket.completeFatePick(*stale, kT0 + 650ms).kind, BracketAdvance::ignored);
    EXPECT_TRUE(bracket.nextRound().isEmpty());

    // A fresh pick in the new bracket is not disturbed by the old one.
    const auto fresh = bracket.beginFatePick();
    EXPECT_EQ(bracket.completeFatePick(*stale, kT0 + 700ms).kind, BracketAdvance::ignored);
    // The old ticket is turned away without clearing the pending state, so the new pick can still
    // be completed.
    EXPECT_TRUE(bracket.isResolving());
    EXPECT_NE(bracket.completeFatePick(*fresh, kT0 + 800ms).kind, BracketAdvance::ignored);
}

TEST(BracketResetTest, KeepsChoicesSizeAndEntrants) {
    BracketTournament bracket = typed(names(8), 8);
    ASSERT_TRUE(bracket.startBracket(kT0).started);
    const QStringList seeds = bracket.entrants();
    // One decision is made first, so that the reset has a collected winner to clear.
    bracket.advance(seeds[1], kT0);
    bracket.reset();
    EXPECT_EQ(bracket.phase(), BracketPhase::setup);
    EXPECT_TRUE(bracket.currentRound().isEmpty());
    EXPECT_TRUE(bracket.nextRound().isEmpty());
    EXPECT_TRUE(bracket.rounds().isEmpty());
    EXPECT_FALSE(bracket.champion().has_value());
    EXPECT_FALSE(bracket.startedAt().has_value());
    EXPECT_FALSE(bracket.abandonedStage().has_value());
    // Entrants outlive the reset while the rounds built from them do not. The next start can use
    // the text and size as they stand.
    EXPECT_EQ(bracket.entrants(), seeds);
    EXPECT_EQ(bracket.targetSize(), 8);
    EXPECT_EQ(bracket.choicesText(), names(8).join(QLatin1Char('\n')));
    EXPECT_TRUE(bracket.startBracket(kT0).started);
}

} // namespace
} // namespace velmora
