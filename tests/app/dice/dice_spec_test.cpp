/*
 * Fixes the behaviour of DiceSpec as a value: how a set is built and validated, when two sets are
 * equal, and what is derived from one. A set has one of three forms, single, multi or mixed, and
 * fromCounts picks the form from a count per kind. Mixed sets remember the order of their dice,
 * and faces in an outcome are matched to dice by that position, so order matters for equality and
 * validity but not for labels or counts. Most tests run a table of cases through the same
 * assertions.
 */
#include "app/dice/dice_spec.h"
#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QHash>

#include <unordered_map>

namespace velmora {

// Found by argument-dependent lookup, so it lives beside DiceSpec.
void PrintTo(const DiceSpec& spec, std::ostream* out) {
    *out << spec.toString().toStdString();
}

namespace {

using Counts = std::map<DieKind, int>;

// Runs the call and compares both the argument name and the full message of the ArgumentError. An
// exception of another type is not caught here and fails the test through gtest.
template <typename Call>
void expectArgumentError(Call&& call, const std::string& name, const std::string& message) {
    try {
        call();
        // Reached only when the call returned normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "expected ArgumentError " << name << ": " << message;
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.name(), name);
        // what() returns a C string, so the texts are compared and not the pointers.
        EXPECT_STREQ(error.what(), message.c_str());
    }
}

TEST(DiceSpecTest, FromCountsPicksTheForm) {
    struct Case {
        Counts counts;
        DiceSpec expected;
    };
    const Case cases[] = {
        {{{DieKind::d6, 1}}, DiceSpec::d6()},
        {{{DieKind::d20, 1}, {DieKind::d6, 0}}, DiceSpec::d20()},
        {{{DieKind::d6, 2}}, DiceSpec::twoD6()},
        {{{DieKind::d12, 5}}, DiceSpec::multi(DieKind::d12, 5)},
        // Grouped by kind in d6..d20 order whatever the counts say.
        {{{DieKind::d20, 1}, {DieKind::d6, 2}},
         DiceSpec::mixed({DieKind::d6, DieKind::d6, DieKind::d20})},
        {{{DieKind::d6, 1}, {DieKind::d8, 1}, {DieKind::d12, 1}, {DieKind::d20, 1}},
         DiceSpec::mixed({DieKind::d6, DieKind::d8, DieKind::d12, DieKind::d20})},
    };
    for (const Case& c : cases) {
        const DiceSpec built = DiceSpec::fromCounts(c.counts);
        EXPECT_EQ(built, c.expected);
        // Equality already depends on the form, but this second check shows directly which form
        // was picked when a case fails.
        EXPECT_EQ(built.form(), c.expected.form());
    }
}

TEST(DiceSpecTest, FromCountsRejectsBadCounts) {
    // An empty map and a map of zeros give the same error, so a missing kind counts as 0.
    expectArgumentError([] { DiceSpec::fromCounts({}); }, "counts", "Select at least one die");
    expectArgumentError(
        [] {
            DiceSpec::fromCounts(
                {{DieKind::d6, 0}, {DieKind::d8, 0}, {DieKind::d12, 0}, {DieKind::d20, 0}});
        },
        "counts", "Select at least one die");
    // Two d6 would make a usable set, yet the negative d8 still rejects it, and the error names
    // the kind instead of "counts".
    expectArgumentError(
        [] {
            DiceSpec::fromCounts({{DieKind::d6, 2}, {DieKind::d8, -1}});
        },
        "d8", "Cannot be negative");
    // The first negative kind in d6..d20 order is the one named.
    expectArgumentError(
        [] {
            DiceSpec::fromCounts({{DieKind::d20, -3}, {DieKind::d12, -1}});
        },
        "d12", "Cannot be negative");
    // A negative count is reported even when the others would add up to zero dice.
    expectArgumentError(
        [] {
            DiceSpec::fromCounts({{DieKind::d6, -1}});
        },
        "d6", "Cannot be negative");
}

TEST(DiceSpecTest, MixedAndMultiValidation) {
    expectArgumentError([] { DiceSpec::mixed({}); }, "dice",
                        "A mixed set requires at least two dice");
    expectArgumentError([] { DiceSpec::mixed({DieKind::d8}); }, "dice",
                        "A mixed set requires at least two dice");
    // Two dice satisfy the size rule, but a mixed set also needs at least two different kinds.
    // This keeps a matching set from having two unequal representations.
    expectArgumentError(
        [] {
            DiceSpec::mixed({DieKind::d8, DieKind::d8});
        },
        "dice", "Use DiceSpec.multi for matching dice");
    // Only negative counts are refused; multi accepts 0, which yields a set without dice.
    expectArgumentError([] { DiceSpec::multi(DieKind::d6, -1); }, "count", "Cannot be negative");
    EXPECT_EQ(DiceSpec::mixed({DieKind::d20, DieKind::d6}).dice(),
              (QList<DieKind>{DieKind::d20, DieKind::d6}))
        << "a mixed set keeps its order";
}

TEST(DiceSpecTest, EqualityIsByFormAndFields) {
    EXPECT_EQ(DiceSpec::single(DieKind::d6), DiceSpec::d6());
    EXPECT_NE(DiceSpec::d6(), DiceSpec::multi(DieKind::d6, 1))
        << "a single is never a multi of one";
    EXPECT_NE(DiceSpec::d6(), DiceSpec::d8());
    EXPECT_EQ(DiceSpec::multi(DieKind::d6, 2), DiceSpec::twoD6());
    EXPECT_NE(DiceSpec::multi(DieKind::d6, 2), DiceSpec::multi(DieKind::d6, 3));
    EXPECT_NE(DiceSpec::multi(DieKind::d6, 2), DiceSpec::multi(DieKind::d8, 2));
    EXPECT_NE(DiceSpec::multi(DieKind::d6, 0), DiceSpec::multi(DieKind::d8, 0))
        << "an empty multi keeps its kind";
    EXPECT_EQ(DiceSpec::mixed({DieKind::d6, DieKind::d20}),
              DiceSpec::mixed({DieKind::d6, DieKind::d20}));
    // The same dice in another order make a different set, because the position decides which die
    // a face belongs to.
    EXPECT_NE(DiceSpec::mixed({DieKind::d6, DieKind::d20}),
              DiceSpec::mixed({DieKind::d20, DieKind::d6}));
}

TEST(DiceSpecTest, HashAgreesWithEqualityAsMapKey) {
    // Equal sets must hash alike, or a hash lookup could miss an entry stored under an equal key.
    EXPECT_EQ(qHash(DiceSpec::fromCounts({{DieKind::d6, 2}})), qHash(DiceSpec::twoD6()));
    // The counts name d12 first, but fromCounts emits d8 before d12, so both sides are the same
    // mixed set.
    EXPECT_EQ(std::hash<DiceSpec>{}(DiceSpec::mixed({DieKind::d8, DieKind::d12})),
              std::hash<DiceSpec>{}(DiceSpec::fromCounts({{DieKind::d12, 1}, {DieKind::d8, 1}})));

    QHash<DiceSpec, QString> names;
    names.insert(DiceSpec::d6(), QStringLiteral("single"));
    names.insert(DiceSpec::multi(DieKind::d6, 1), QStringLiteral("multi"));
    // One d6 from counts becomes a single, equal to the first key. QHash::insert then replaces
    // that value, so the size stays at 2 while the multi of one keeps its own entry.
    names.insert(DiceSpec::fromCounts({{DieKind::d6, 1}}), QStringLiteral("single again"));
    EXPECT_EQ(names.size(), 2);
    EXPECT_EQ(names.value(DiceSpec::d6()), QStringLiteral("single again"));

    std::unordered_map<DiceSpec, int> counts;
    ++counts[DiceSpec::twoD6()];
    // Equal to twoD6, so it raises the same slot to 2 instead of adding a second one.
    ++counts[DiceSpec::multi(DieKind::d6, 2)];
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts.at(DiceSpec::twoD6()), 2);
}

TEST(DiceSpecTest, DerivedValues) {
    struct Case {
        DiceSpec spec;
        QList<DieKind> dice;
        const char* label;
        Counts counts;
        // The sum of the highest faces: 1d8 + 2d12 gives 8 + 2 * 12 = 32.
        int maxTotal;
        bool homogeneous;
        // Empty for mixed sets, which have no single kind to report.
        std::optional<DieKind> kind;
        const char* text;
    };
    const Case cases[] = {
        {DiceSpec::d6(),
         {DieKind::d6},
         "1d6",
         {{DieKind::d6, 1}, {DieKind::d8, 0}, {DieKind::d12, 0}, {DieKind::d20, 0}},
         6,
         true,
         DieKind::d6,
         "DiceSpec.single(d6)"},
        {DiceSpec::d20(),
         {DieKind::d20},
         "1d20",
         {{DieKind::d6, 0}, {DieKind::d8, 0}, {DieKind::d12, 0}, {DieKind::d20, 1}},
         20,
         true,
         DieKind::d20,
         "DiceSpec.single(d20)"},
        {DiceSpec::multi(DieKind::d6, 3),
         {DieKind::d6, DieKind::d6, DieKind::d6},
         "3d6",
         {{DieKind::d6, 3}, {DieKind::d8, 0}, {DieKind::d12, 0}, {DieKind::d20, 0}},
         18,
         true,
         DieKind::d6,
         "DiceSpec.multi(d6, 3)"},
        {DiceSpec::mixed({DieKind::d20, DieKind::d6}),
         {DieKind::d20, DieKind::d6},
         "1d6 + 1d20",
         {{DieKind::d6, 1}, {DieKind::d8, 0}, {DieKind::d12, 0}, {DieKind::d20, 1}},
         26,
         false,
         std::nullopt,
         "DiceSpec.mixed([DieKind.d20, DieKind.d6])"},
        {DiceSpec::mixed({DieKind::d6, DieKind::d8, DieKind::d20}),
         {DieKind::d6, DieKind::d8, DieKind::d20},
         "1d6 + 1d8 + 1d20",
         {{DieKind::d6, 1}, {DieKind::d8, 1}, {DieKind::d12, 0}, {DieKind::d20, 1}},
         34,
         false,
         std::nullopt,
         "DiceSpec.mixed([DieKind.d6, DieKind.d8, DieKind.d20])"},
        {DiceSpec::mixed({DieKind::d12, DieKind::d12, DieKind::d8}),
         {DieKind::d12, DieKind::d12, DieKind::d8},
         "1d8 + 2d12",
         {{DieKind::d6, 0}, {DieKind::d8, 1}, {DieKind::d12, 2}, {DieKind::d20, 0}},
         32,
         false,
         std::nullopt,
         "DiceSpec.mixed([DieKind.d12, DieKind.d12, DieKind.d8])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // dice() keeps the order given, while the label groups by kind from d6 up: {d20, d6} stays
        // as it is here but reads "1d6 + 1d20" below.
        EXPECT_EQ(c.spec.dice(), c.dice);
        EXPECT_EQ(c.spec.dieCount(), c.dice.size());
        EXPECT_EQ(c.spec.label(), QString::fromLatin1(c.label));
        EXPECT_EQ(c.spec.counts(), c.counts);
        EXPECT_EQ(c.spec.counts().size(), 4u) << "every kind is listed, even at 0";
        EXPECT_EQ(c.spec.maxTotal(), c.maxTotal);
        EXPECT_EQ(c.spec.isHomogeneous(), c.homogeneous);
        EXPECT_EQ(c.spec.kind(), c.kind);
        EXPECT_EQ(c.spec.toString(), QString::fromLatin1(c.text));
    }
}

TEST(DiceSpecTest, CountsRoundTripThroughFromCounts) {
    // The mixed sample is already grouped in d6..d20 order, and it has to be: counts drop the
    // order, so {d20, d6} would come back as {d6, d20}, an unequal set.
    const DiceSpec sets[] = {
        DiceSpec::d12(), DiceSpec::twoD6(), DiceSpec::multi(DieKind::d20, 4),
        DiceSpec::mixed({DieKind::d6, DieKind::d6, DieKind::d8, DieKind::d20, DieKind::d20})};
    for (const DiceSpec& spec : sets) {
        EXPECT_EQ(DiceSpec::fromCounts(spec.counts()), spec);
    }
}

TEST(DiceSpecTest, ValidOutcomes) {
    // Face i belongs to die i and must lie between 1 and that die's sides. So {2, 15} is valid,
    // while {15, 2} puts 15 on the d6. The number of faces must also match the number of dice.
    const DiceSpec d6AndD20 = DiceSpec::mixed({DieKind::d6, DieKind::d20});
    struct Case {
        QList<int> faces;
        bool valid;
    };
    const Case cases[] = {
        {{1, 1}, true},  {{6, 20}, true},    {{2, 15}, true},  {{15, 2}, false},
        {{0, 5}, false}, {{7, 5}, false},    {{6, 21}, false}, {{3, 0}, false},
        {{3}, false},    {{3, 4, 5}, false}, {{}, false},      {{-1, 4}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d6AndD20.isValidOutcome(DiceRollOutcome(c.faces)), c.valid)
            << DiceRollOutcome(c.faces).toString().toStdString();
    }
    // The highest face is included: 8 is valid on a d8 and 9 is not.
    EXPECT_TRUE(DiceSpec::d8().isValidOutcome(DiceRollOutcome({8})));
    EXPECT_FALSE(DiceSpec::d8().isValidOutcome(DiceRollOutcome({9})));
}

TEST(DiceSpecTest, OutcomesEquivalentPerKind) {
    const DiceSpec threeD6 = DiceSpec::multi(DieKind::d6, 3);
    const DiceSpec d6AndD20 = DiceSpec::mixed({DieKind::d6, DieKind::d20});
    // Interleaved kinds, so dice of one kind are not neighbours. {1, 17, 4, 9} means 1 and 4 on
    // the d6 pair and 17 and 9 on the d20 pair; {4, 9, 1, 17} holds the same faces per kind and is
    // equivalent.
    const DiceSpec mixed = DiceSpec::mixed({DieKind::d6, DieKind::d20, DieKind::d6, DieKind::d20});
    struct Case {
        // Points at the local sets above, which outlive the table of cases.
        const DiceSpec* spec;
        QList<int> a;
        QList<int> b;
        bool equivalent;
    };
    // Repeats count, so {1, 1, 3} differs from {1, 3, 3}. Both outcomes must also be valid: {1, 2,
    // 7} is not even equivalent to itself on three d6, nor is {1, 2}, which is one face short.
    const Case cases[] = {
        {&threeD6, {1, 2, 3}, {3, 1, 2}, true},
        {&threeD6, {1, 2, 3}, {1, 2, 4}, false},
        {&threeD6, {1, 1, 3}, {1, 3, 3}, false},
        {&d6AndD20, {2, 15}, {2, 15}, true},
        // Same faces on other kinds; the second is not even valid.
        {&d6AndD20, {2, 15}, {15, 2}, false},
        {&d6AndD20, {2, 5}, {5, 2}, false},
        // Dice of one kind may swap, across kinds they may not.
        {&mixed, {1, 17, 4, 9}, {4, 9, 1, 17}, true},
        {&mixed, {1, 17, 4, 9}, {4, 17, 1, 9}, true},
        {&mixed, {1, 17, 4, 9}, {1, 4, 17, 9}, false},
        {&mixed, {1, 5, 4, 9}, {5, 1, 4, 9}, false},
        {&threeD6, {1, 2, 7}, {1, 2, 7}, false},
        {&threeD6, {1, 2}, {1, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec->toString().toStdString() + " " +
                     DiceRollOutcome(c.a).toString().toStdString() + " vs " +
                     DiceRollOutcome(c.b).toString().toStdString());
        EXPECT_EQ(c.spec->outcomesEquivalent(DiceRollOutcome(c.a), DiceRollOutcome(c.b)),
                  c.equivalent);
        // The relation must not depend on which outcome comes first, so each case runs both ways.
        EXPECT_EQ(c.spec->outcomesEquivalent(DiceRollOutcome(c.b), DiceRollOutcome(c.a)),
                  c.equivalent);
    }
}

} // namespace
} // namespace velmora
