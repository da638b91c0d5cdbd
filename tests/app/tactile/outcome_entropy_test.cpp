/*
 * Checks how random outcomes are drawn and packed into tickets. A choice or a dice set is
 * validated first, then its values are drawn from one source and a seed from another, and the
 * ticket's id joins clock time, sequence number and seed. Scripted sources and a fixed clock make
 * the results exact and record the bounds asked for; the last test uses the system source and
 * checks ranges.
 */
#include "app/tactile/random_outcome_entropy.h"

#include "app/tactile/scripted_random_source.h"

#include <gtest/gtest.h>

#include <QSet>

#include <type_traits>

namespace velmora {
namespace {

using testing::ScriptedRandomSource;

// The sources are declared before entropy because its initializer uses them, and they are shared
// so that a test can still push values and read the recorded bounds.
struct Entropy {
    std::shared_ptr<ScriptedRandomSource> values = std::make_shared<ScriptedRandomSource>();
    std::shared_ptr<ScriptedRandomSource> seeds = std::make_shared<ScriptedRandomSource>();
    RandomOutcomeEntropy entropy{values, seeds, [] { return std::int64_t(1766083200123456); }};
};

TEST(RandomOutcomeEntropy, TicketsCarryTimeSequenceAndSeedInTheirIds) {
    Entropy e;
    e.values->push(1);
    e.seeds->push(2147483646);
    e.values->push(0);
    e.seeds->push(0);
    // The scripted index 1 picks the second option, false. Values and seeds are separate queues,
    // so the order of pushes between them does not matter.
    const OutcomeTicket<bool> first = e.entropy.choose(QList<bool>{true, false});
    const OutcomeTicket<bool> second = e.entropy.choose(QList<bool>{true, false});
    EXPECT_EQ(first.id(), QStringLiteral("1766083200123456-1-2147483646"));
    EXPECT_FALSE(first.value());
    EXPECT_EQ(first.seed(), 2147483646);
    EXPECT_EQ(second.id(), QStringLiteral("1766083200123456-2-0"));
    EXPECT_TRUE(second.value());
    // The index over the list, then a seed from 0 to 2147483646.
    EXPECT_EQ(e.values->bounds, (std::vector<std::uint64_t>{2, 2}));
    EXPECT_EQ(e.seeds->bounds, (std::vector<std::uint64_t>{2147483647, 2147483647}));
    EXPECT_EQ(e.entropy.sequence(), 2);
}

TEST(RandomOutcomeEntropy, DiceSetsDrawOneFacePerDieInOrder) {
    Entropy e;
    for (std::uint64_t v : {5, 0, 19}) {
        e.values->push(v);
    }
    e.seeds->push(42);
    const OutcomeTicket<QList<int>> ticket = e.entropy.diceSet({6, 6, 20});
    // A die's face is its draw plus one: 5, 0 and 19 become 6, 1 and 20.
    EXPECT_EQ(ticket.value(), (QList<int>{6, 1, 20}));
    EXPECT_EQ(e.values->bounds, (std::vector<std::uint64_t>{6, 6, 20}));
    EXPECT_EQ(ticket.id().section(QLatin1Char('-'), 1), QStringLiteral("1-42"));
    static_assert(std::is_const_v<std::remove_reference_t<decltype(ticket.value())>>,
                  "a ticket's value cannot be changed");
}

// The list {6, 1} starts with a valid die, yet nothing is drawn: the whole list is checked before
// the first draw, and a refused request uses up no sequence number.
TEST(RandomOutcomeEntropy, InvalidListsRaiseWithoutDrawing) {
    Entropy e;
    struct Case {
        QList<int> sides;
        const char* message;
    };
    const Case cases[] = {{{}, "Cannot be empty"},
                          {{6, 1}, "Every die must have >= 2"},
                          {{0}, "Every die must have >= 2"}};
    for (const Case& c : cases) {
        try {
            e.entropy.diceSet(c.sides);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), "sides");
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    try {
        e.entropy.choose(QList<QString>{});
        ADD_FAILURE() << "no error for an empty option list";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), "options");
        EXPECT_STREQ(error.what(), "Cannot be empty");
    }
    EXPECT_EQ(e.entropy.sequence(), 0);
    EXPECT_TRUE(e.values->bounds.empty());
    EXPECT_TRUE(e.seeds->bounds.empty());
}

TEST(RandomOutcomeEntropy, TheSystemSourceStaysWithinItsRanges) {
    RandomOutcomeEntropy entropy;
    QSet<int> faces;
    for (int i = 0; i < 400; ++i) {
        const OutcomeTicket<QList<int>> ticket = entropy.diceSet({6, 2});
        ASSERT_GE(ticket.value()[0], 1);
        ASSERT_LE(ticket.value()[0], 6);
        ASSERT_GE(ticket.value()[1], 1);
        ASSERT_LE(ticket.value()[1], 2);
        ASSERT_GE(ticket.seed(), 0);
        ASSERT_LE(ticket.seed(), OutcomeTicket<bool>::maxSeed);
        faces.insert(ticket.value()[0]);
    }
    // The chance that 400 fair rolls miss a face is about 6 * (5/6)^400, far too small to make
    // this check unstable.
    EXPECT_EQ(faces.size(), 6);
    EXPECT_EQ(entropy.sequence(), 400);
    EXPECT_THROW(SystemSecureRandom().nextInt(0), ArgumentError);
}

} // namespace
} // namespace velmora
