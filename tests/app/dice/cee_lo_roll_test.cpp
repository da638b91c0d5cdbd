/*
 * Checks how three d6 faces become a Cee-lo hand: its kind, its sorted faces, its point or triple
 * value, and the texts shown for it. A table of sample hands feeds each accessor, with the faces
 * tried in all their orders, so a result that depended on throw order would fail. A count over the
 * full set of ordered throws then covers the hands the table leaves out, and a last pair of tests
 * covers rejected input and the caller's own list. Rolls are built through the static evaluate(),
 * and the tests share no state, so they can run in any order.
 */
#include "app/dice/cee_lo_roll.h"
#include "app/platform/errors.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace velmora {
namespace {

// One hand and what evaluate() must report for it. An empty optional is itself an expectation:
// point is set for point hands alone and triple for triples alone, so a value leaking into the
// other kinds fails the comparison.
struct Case {
    QList<int> faces;
    CeeLoRollKind kind;
    QList<int> sorted;
    std::optional<int> point;
    std::optional<int> triple;
    QString description;
    QString hero;
    QString share;
};

// Puts the faces into the failure trace, as in "2 5 2 " with a trailing space. An empty list gives
// an empty string, which the illegal-throw test relies on for its first case.
std::string describe(const QList<int>& faces) {
    std::string text;
    for (int face : faces) {
        text += std::to_string(face) + " ";
    }
    return text;
}

TEST(CeeLoRollTest, ClassifiesAndWordsEveryKind) {
    const Case cases[] = {
        {{6, 5, 4},
         CeeLoRollKind::instantWin,
         {4, 5, 6},
         std::nullopt,
         std::nullopt,
         QStringLiteral("The highest Cee-lo hand. You win."),
         QStringLiteral("4 \u00B7 5 \u00B7 6"),
         QStringLiteral("4 \u00B7 5 \u00B7 6 (4 \u00B7 5 \u00B7 6)")},
        {{3, 1, 2},
         CeeLoRollKind::instantLoss,
         {1, 2, 3},
         std::nullopt,
         std::nullopt,
         QStringLiteral("The lowest Cee-lo hand. House rules may vary."),
         QStringLiteral("1 \u00B7 2 \u00B7 3"),
         QStringLiteral("1 \u00B7 2 \u00B7 3 (1 \u00B7 2 \u00B7 3)")},
        {{3, 3, 3},
         CeeLoRollKind::triple,
         {3, 3, 3},
         std::nullopt,
         3,
         QStringLiteral("Three 3s \u2014 higher trips beat lower trips."),
         QStringLiteral("TRIPLE 3"),
         QStringLiteral("TRIPLE 3 (3 \u00B7 3 \u00B7 3)")},
        {{1, 1, 1},
         CeeLoRollKind::triple,
         {1, 1, 1},
         std::nullopt,
         1,
         QStringLiteral("Three 1 \u2014 higher trips beat lower trips."),
         QStringLiteral("TRIPLE 1"),
         QStringLiteral("TRIPLE 1 (1 \u00B7 1 \u00B7 1)")},
        {{6, 6, 6},
         CeeLoRollKind::triple,
         {6, 6, 6},
         std::nullopt,
         6,
         QStringLiteral("Three 6s \u2014 higher trips beat lower trips."),
         QStringLiteral("TRIPLE 6"),
         QStringLiteral("TRIPLE 6 (6 \u00B7 6 \u00B7 6)")},
        {{2, 5, 2},
         CeeLoRollKind::point,
         {2, 2, 5},
         5,
         std::nullopt,
         QStringLiteral("The unmatched die sets your point at 5."),
         QStringLiteral("POINT 5"),
         QStringLiteral("POINT 5 (2 \u00B7 2 \u00B7 5)")},
        {{5, 2, 5},
         CeeLoRollKind::point,
         {2, 5, 5},
         2,
         std::nullopt,
         QStringLiteral("The unmatched die sets your point at 2."),
         QStringLiteral("POINT 2"),
         QStringLiteral("POINT 2 (2 \u00B7 5 \u00B7 5)")},
        {{1, 1, 2},
         CeeLoRollKind::point,
         {1, 1, 2},
         2,
         std::nullopt,
         QStringLiteral("The unmatched die sets your point at 2."),
         QStringLiteral("POINT 2"),
         QStringLiteral("POINT 2 (1 \u00B7 1 \u00B7 2)")},
        {{2, 2, 1},
         CeeLoRollKind::point,
         {1, 2, 2},
         1,
         std::nullopt,
         QStringLiteral("The unmatched die sets your point at 1."),
         QStringLiteral("POINT 1"),
         QStringLiteral("POINT 1 (1 \u00B7 2 \u00B7 2)")},
        {{6, 4, 6},
         CeeLoRollKind::point,
         {4, 6, 6},
         4,
         std::nullopt,
         QStringLiteral("The unmatched die sets your point at 4."),
         QStringLiteral("POINT 4"),
         QStringLiteral("POINT 4 (4 \u00B7 6 \u00B7 6)")},
        {{1, 3, 5},
         CeeLoRollKind::reroll,
         {1, 3, 5},
         std::nullopt,
         std::nullopt,
         QStringLiteral("No pair, trips, 1-2-3, or 4-5-6. Throw all three again."),
         QStringLiteral("ROLL AGAIN"),
         QStringLiteral("ROLL AGAIN (1 \u00B7 3 \u00B7 5)")},
        {{6, 4, 2},
         CeeLoRollKind::reroll,
         {2, 4, 6},
         std::nullopt,
         std::nullopt,
         QStringLiteral("No pair, trips, 1-2-3, or 4-5-6. Throw all three again."),
         QStringLiteral("ROLL AGAIN"),
         QStringLiteral("ROLL AGAIN (2 \u00B7 4 \u00B7 6)")},
        // Runs other than 1-2-3 and 4-5-6 score nothing.
        {{2, 3, 4},
         CeeLoRollKind::reroll,
         {2, 3, 4},
         std::nullopt,
         std::nullopt,
         QStringLiteral("No pair, trips, 1-2-3, or 4-5-6. Throw all three again."),
         QStringLiteral("ROLL AGAIN"),
         QStringLiteral("ROLL AGAIN (2 \u00B7 3 \u00B7 4)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.faces));
        // A working copy is needed because the case is const and both the sort and
        // next_permutation reorder the list in place.
        QList<int> faces = c.faces;
        // Every order of the same faces is the same hand.
        std::sort(faces.begin(), faces.end());
        // next_permutation stops once it wraps round to ascending order, so starting anywhere but
        // the sorted order would skip some throws. Repeated faces are not visited twice: {2, 5, 2}
        // runs as 2-2-5, 2-5-2 and 5-2-2, while a triple runs once. The do form makes sure the
        // sorted order itself is tested.
        do {
            const CeeLoRoll roll = CeeLoRoll::evaluate(faces);
            EXPECT_EQ(roll.kind(), c.kind);
            EXPECT_EQ(roll.faces(), c.sorted);
            EXPECT_EQ(roll.point(), c.point);
            EXPECT_EQ(roll.tripleValue(), c.triple);
            EXPECT_EQ(roll.description(), c.description);
            EXPECT_EQ(roll.heroText(), c.hero);
            EXPECT_EQ(roll.shareText(), c.share);
            // A point ends the game here just as a win, a loss or a triple does; a reroll is the
            // one kind that leaves it open.
            EXPECT_EQ(roll.endsGame(), c.kind != CeeLoRollKind::reroll);
        } while (std::next_permutation(faces.begin(), faces.end()));
    }
}

TEST(CeeLoRollTest, BannerPerKind) {
    const std::pair<CeeLoRollKind, QString> banners[] = {
        {CeeLoRollKind::instantWin, QStringLiteral("4-5-6 \u00B7 INSTANT WIN")},
        {CeeLoRollKind::triple, QStringLiteral("TRIPS BEAT EVERY POINT")},
        {CeeLoRollKind::point, QStringLiteral("POINT ESTABLISHED")},
        {CeeLoRollKind::instantLoss, QStringLiteral("1-2-3 \u00B7 INSTANT LOSS")},
        {CeeLoRollKind::reroll, QStringLiteral("NO SCORE \u00B7 ROLL AGAIN")},
    };
    for (const auto& [kind, banner] : banners) {
        EXPECT_EQ(ceeLoBannerText(kind), banner) << toString(kind).toStdString();
    }
    EXPECT_EQ(CeeLoRoll::evaluate({4, 4, 4}).bannerText(),
              QStringLiteral("TRIPS BEAT EVERY POINT"));
    // The faces are deliberately out of order, so the banner must come from the classified hand
    // and not from the order thrown.
    EXPECT_EQ(CeeLoRoll::evaluate({4, 6, 5}).bannerText(),
              QStringLiteral("4-5-6 \u00B7 INSTANT WIN"));
}

// Over all 216 ordered throws the hands fall in the well-known proportions.
TEST(CeeLoRollTest, AllThrowsFallIntoKnownCounts) {
    std::map<CeeLoRollKind, int> counts;
    std::map<int, int> points;
    for (int a = 1; a <= 6; ++a) {
        for (int b = 1; b <= 6; ++b) {
            for (int c = 1; c <= 6; ++c) {
                const CeeLoRoll roll = CeeLoRoll::evaluate({a, b, c});
                // operator[] starts a missing key at zero, so a kind that never turns up reads as
                // 0 below and fails its count.
                ++counts[roll.kind()];
                if (roll.point()) {
                    ++points[*roll.point()];
                }
            }
        }
    }
    // Three different faces can land in 3! = 6 orders, which gives 6 for each of the two runs. The
    // six triples have one order each. A point takes 6 pair values times 5 odd dice times 3 places
    // for the odd die, or 90. The remaining 216 - 6 - 6 - 6 - 90 = 108 are rerolls.
    EXPECT_EQ(counts[CeeLoRollKind::instantWin], 6);
    EXPECT_EQ(counts[CeeLoRollKind::instantLoss], 6);
    EXPECT_EQ(counts[CeeLoRollKind::triple], 6);
    EXPECT_EQ(counts[CeeLoRollKind::point], 90);
    EXPECT_EQ(counts[CeeLoRollKind::reroll], 108);
    for (int point = 1; point <= 6; ++point) {
        // For a given point the pair can have 5 other values and the odd die 3 places, hence 15
        // throws, and 6 * 15 matches the 90 above.
        EXPECT_EQ(points[point], 15) << "point " << point;
    }
}

TEST(CeeLoRollTest, RejectsIllegalThrows) {
    // Both rules are covered: the wrong number of dice, including none and four equal ones, and a
    // face outside 1..6 in first or last place. {-1, 1, 1} has a pair, so it would pass for a
    // point hand if the range were not checked.
    const QList<int> illegal[] = {{},        {4, 5},    {1, 2, 3, 4}, {0, 2, 3},
                                  {7, 2, 3}, {2, 3, 7}, {-1, 1, 1},   {6, 6, 6, 6}};
    for (const QList<int>& faces : illegal) {
        SCOPED_TRACE(describe(faces));
        try {
            CeeLoRoll::evaluate(faces);
            // Reached only when evaluate() returns normally. An exception of another type is not
            // caught here and fails the test through the framework.
            ADD_FAILURE() << "expected ArgumentError";
        } catch (const ArgumentError& error) {
            EXPECT_EQ(error.name(), "rolledFaces");
            EXPECT_STREQ(error.what(), "Cee-lo requires exactly three legal d6 faces");
        }
    }
}

TEST(CeeLoRollTest, LeavesTheCallersFacesAlone) {
    const QList<int> rolled{5, 2, 2};
    const CeeLoRoll roll = CeeLoRoll::evaluate(rolled);
    EXPECT_EQ(rolled, (QList<int>{5, 2, 2}));
    EXPECT_EQ(roll.faces(), (QList<int>{2, 2, 5}));
}

} // namespace
} // namespace velmora
