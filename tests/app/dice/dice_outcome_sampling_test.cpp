/*
 * Checks how a dice set is turned into a ticket of faces, id and seed. Scripted number sources and
 * a fixed clock go into the real entropy class, so faces and ids can be predicted, and the
 * recorded bounds show what was asked for each die. A run on system randomness then checks ranges
 * only, and an empty set must fail before anything is drawn.
 */
#include "app/dice/dice_outcome_sampling.h"
#include "app/platform/errors.h"
#include "app/tactile/random_outcome_entropy.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <deque>

namespace velmora {
namespace {

// Hands out scripted values, so the drawn faces are known.
class ScriptedSource final : public SecureRandomSource {
public:
    explicit ScriptedSource(std::deque<std::uint64_t> values) : _values(std::move(values)) {}

    std::uint64_t nextInt(std::uint64_t bound) override {
        // Recorded before the draw, so the list keeps the order in which the dice were asked for.
        bounds.push_back(bound);
        // Needs a value left in the script; a test must supply at least one for each draw it
        // causes.
        const std::uint64_t value = _values.front();
        _values.pop_front();
        return value % bound;
    }

    std::vector<std::uint64_t> bounds;

private:
    std::deque<std::uint64_t> _values;
};

TEST(DiceOutcomeSamplingTest, DrawsOneFacePerDieWithTheTicketsIdAndSeed) {
    auto values = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{0, 5, 2});
    auto seeds = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{424242});
    RandomOutcomeEntropy entropy(values, seeds, [] { return std::int64_t(1700000000123456); });

    const OutcomeTicket<DiceRollOutcome> ticket =
        sampleOutcome(DiceSpec::multi(DieKind::d6, 3), entropy);

    // Draws count from zero and faces from one, so 0, 5, 2 become 1, 6, 3.
    EXPECT_EQ(ticket.value().faces(), (QList<int>{1, 6, 3}));
    EXPECT_EQ(ticket.seed(), 424242);
    // The id joins the clock value, the ticket's number within this entropy object and the seed.
    EXPECT_EQ(ticket.id(), QStringLiteral("1700000000123456-1-424242"));
    EXPECT_EQ(values->bounds, (std::vector<std::uint64_t>{6, 6, 6}));
}

TEST(DiceOutcomeSamplingTest, DrawsEachDieFromItsOwnSidesInSetOrder) {
    // Each value is one below its die's side count, so each die lands on its top face. A die drawn
    // out of order would get another bound and show up in the faces.
    auto values = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{19, 7, 5, 11});
    auto seeds = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{7, 8});
    RandomOutcomeEntropy entropy(values, seeds, [] { return std::int64_t(5); });

    const DiceSpec set = DiceSpec::mixed({DieKind::d20, DieKind::d8, DieKind::d6, DieKind::d12});
    const OutcomeTicket<DiceRollOutcome> ticket = sampleOutcome(set, entropy);

    EXPECT_EQ(values->bounds, (std::vector<std::uint64_t>{20, 8, 6, 12}));
    EXPECT_EQ(ticket.value().faces(), (QList<int>{20, 8, 6, 12}));
    EXPECT_TRUE(set.isValidOutcome(ticket.value()));
    EXPECT_EQ(ticket.id(), QStringLiteral("5-1-7"));
}

TEST(DiceOutcomeSamplingTest, SystemEntropyStaysInRange) {
    RandomOutcomeEntropy entropy;
    const DiceSpec set = DiceSpec::mixed({DieKind::d6, DieKind::d20});
    for (int i = 1; i <= 200; ++i) {
        const OutcomeTicket<DiceRollOutcome> ticket = sampleOutcome(set, entropy);
        ASSERT_TRUE(set.isValidOutcome(ticket.value())) << ticket.value().toString().toStdString();
        ASSERT_GE(ticket.seed(), 0);
        ASSERT_LE(ticket.seed(), OutcomeTicket<int>::maxSeed);
        // The ticket number starts at 1 and rises by one per draw. The clock part changes from run
        // to run, so only the end of the id is compared.
        ASSERT_TRUE(ticket.id().endsWith(QLatin1Char('-') + QString::number(i) + QLatin1Char('-') +
                                         QString::number(ticket.seed())));
    }
}

TEST(DiceOutcomeSamplingTest, ASetWithoutDiceDrawsNothing) {
    auto values = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{});
    auto seeds = std::make_shared<ScriptedSource>(std::deque<std::uint64_t>{});
    RandomOutcomeEntropy entropy(values, seeds);
    try {
        sampleOutcome(DiceSpec::multi(DieKind::d6, 0), entropy);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "expected ArgumentError";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), "sides");
        EXPECT_STREQ(error.what(), "Cannot be empty");
    }
    // The failed call uses up no ticket number, so the next ticket would still be the first.
    EXPECT_EQ(entropy.sequence(), 0);
    EXPECT_TRUE(values->bounds.empty());
}

} // namespace
} // namespace velmora
