/*
 * Checks the rules of the wheel screen that work without a view: layout limits, clipboard pasting,
 * throttling of haptics and ticks, option order, winner removal, and the texts for history and
 * sharing. Time, the last emission and the generator are passed in as arguments, so the tests need
 * no real clock and scripted draws make random results exact. Many table rows sit right next to a
 * limit, so a small change to a threshold or comparison shows up here.
 */
#include "app/wheel/wheel_screen_rules.h"
#include "tests/app/wheel/scripted_random.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace velmora {
namespace {

TEST(WheelScreenLayout, WideNeedsSevenHundredTwentyAndALandscapeBody) {
    struct Case {
        double width, height;
        bool wide;
        double panel;
    };
    const Case cases[] = {
        {1264, 736, true, 470},  // 0.4 x width capped at 470
        {800, 700, true, 320},   // 0.4 x 800 = 320
        {719, 400, false, 719},  // too narrow
        {900, 804, false, 900},  // 900 is not wider than 1.12 x 804
        {900, 803, true, 360},
        {390, 700, false, 390},
    };
    // The height decides how wide is wide enough: 1.12 x 804 = 900.48 keeps 900 narrow, while 1.12
    // x 803 = 899.36 makes it wide, with a panel of 0.4 x 900 = 360. A narrow panel spans the full
    // width at a fixed height of 270.
    for (const Case& c : cases) {
        const WheelScreenLayout layout = WheelScreenLayout::compute(c.width, c.height);
        EXPECT_EQ(layout.wide, c.wide) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(layout.panelWidth, c.panel) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(layout.panelHeight, c.wide ? c.height : 270.0);
    }
    EXPECT_TRUE(WheelScreenLayout::headerStacked(599));
    EXPECT_FALSE(WheelScreenLayout::headerStacked(600));
}

TEST(WheelPaste, AppendsTrimmedNonBlankLinesUpToThirtyTwoKeepingRepeats) {
    QStringList thirty;
    for (int i = 0; i < 30; ++i) {
        thirty << QStringLiteral("o%1").arg(i);
    }
    QStringList forty;
    for (int i = 0; i < 40; ++i) {
        forty << QStringLiteral("  p%1 ").arg(i);
    }
    // Thirty options leave two of the 32 slots, so the other 38 lines are dropped, and the message
    // counts what was added, not what was offered.
    const WheelPaste full = WheelPaste::apply(thirty, forty.join(QLatin1Char('\n')));
    EXPECT_EQ(full.added, 2);
    EXPECT_EQ(full.options.size(), 32);
    EXPECT_EQ(full.options.mid(30), (QStringList{"p0", "p1"}));
    EXPECT_EQ(full.message, "Added 2 items from clipboard");

    // The carriage return left by a Windows line ending is trimmed off together with the spaces,
    // and blank lines are skipped.
    const WheelPaste one = WheelPaste::apply({"a", "b"}, QStringLiteral("\n  \n a \r\n"));
    EXPECT_EQ(one.options, (QStringList{"a", "b", "a"})); // a repeat is appended again
    EXPECT_EQ(one.message, "Added 1 item from clipboard");

    for (const std::optional<QString>& nothing :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(QStringLiteral(" \n\t "))}) {
        const WheelPaste empty = WheelPaste::apply({"a"}, nothing);
        EXPECT_FALSE(empty.changed());
        EXPECT_EQ(empty.options, QStringList{"a"});
        EXPECT_EQ(empty.message, "Nothing to paste from clipboard");
    }
}

TEST(WheelPaste, LongLinesAreCutAtEightyWithoutSplittingAPairOrACluster) {
    const QString plain = QString(100, QLatin1Char('x'));
    EXPECT_EQ(WheelPaste::capLine(plain).size(), 80);

    // An emoji (surrogate pair) straddling the cut is dropped whole.
    const QString pair = QString(79, QLatin1Char('y')) + QStringLiteral("\U0001F355") + "zz";
    const QString cutPair = WheelPaste::capLine(pair);
    EXPECT_EQ(cutPair, QString(79, QLatin1Char('y')));

    // e + combining acute is one grapheme: it is not split at 80.
    const QString combining = QString(79, QLatin1Char('w')) + QStringLiteral("e\u0301") + "tail";
    // Counted from 0, the e is unit 79 and the accent unit 80, so a plain cut at 80 would leave a
    // bare e. The whole grapheme goes instead.
    EXPECT_EQ(WheelPaste::capLine(combining), QString(79, QLatin1Char('w')));

    const WheelPaste paste = WheelPaste::apply({}, plain + "\n" + pair);
    EXPECT_EQ(paste.options.size(), 2);
    for (const QString& option : paste.options) {
        EXPECT_LE(option.size(), 80);
    }
}

TEST(WheelScreenRules, HapticsAndTicksAreThrottledAndNeedEnergy) {
    struct Case {
        qint64 now;
        std::optional<qint64> last;
        double energy;
        bool haptic, tick;
    };
    const Case cases[] = {
        {1000, std::nullopt, 0.04, true, true},
        {1000, std::nullopt, 0.035, false, true},
        {1000, std::nullopt, 0.029, false, false},
        {1059, 1000, 0.5, false, true}, // 59 ms: a tick, not yet a haptic
        {1060, 1000, 0.5, true, true},
        {1049, 1000, 0.5, false, false},
    };
    // A haptic needs 60 ms since the last one and energy above 0.035. A tick accepts 59 ms but not
    // 49, and 0.035 but not 0.029. Without an earlier emission only the energy counts.
    for (const Case& c : cases) {
        EXPECT_EQ(WheelScreenRules::shouldEmitDetentHaptic(c.now, c.last, c.energy), c.haptic)
            << c.now << " " << c.energy;
        EXPECT_EQ(WheelScreenRules::shouldEmitTick(c.now, c.last, c.energy), c.tick)
            << c.now << " " << c.energy;
    }
    // The sign is ignored: -7.0 triggers because its size reaches 7, and -21 gives full intensity.
    // The volume is held between 0.3 and 1.0.
    EXPECT_TRUE(WheelScreenRules::shouldTriggerMatrix(-7.0));
    EXPECT_FALSE(WheelScreenRules::shouldTriggerMatrix(6.99));
    EXPECT_DOUBLE_EQ(WheelScreenRules::matrixIntensity(-21), 1.0);
    EXPECT_DOUBLE_EQ(WheelScreenRules::spinVolume(2.0), 1.0);
    EXPECT_DOUBLE_EQ(WheelScreenRules::spinVolume(0.0), 0.3);
}

TEST(WheelScreenRules, SortIsCaseInsensitiveAndStableShuffleUsesTheGenerator) {
    // Names that are equal but for case keep their input order, which is why A and a come out in
    // opposite orders in these two calls.
    EXPECT_EQ(WheelScreenRules::sorted({"b", "A", "a"}), (QStringList{"A", "a", "b"}));
    EXPECT_EQ(WheelScreenRules::sorted({"a", "B", "A"}), (QStringList{"a", "A", "B"}));
    // Code-unit order of the lower-cased text, not a collator: "é" sorts after "z".
    EXPECT_EQ(WheelScreenRules::sorted({"\u00E9clair", "zebra"}), (QStringList{"zebra", "\u00E9clair"}));

    testing::ScriptedRandom random;
    random.draws = {0, 0, 0};
    // The shuffle works back from the end. Drawing 0 each time swaps the last open entry with the
    // first: d b c a, then c b d a, then b c d a.
    EXPECT_EQ(WheelScreenRules::shuffled({"a", "b", "c", "d"}, random), (QStringList{"b", "c", "d", "a"}));
    EXPECT_EQ(random.bounds, (std::vector<int>{4, 3, 2}));
}

TEST(WheelScreenRules, StartingOptionsAreFourToSixDifferentCatalogueNames) {
    testing::ScriptedRandom random;
    random.draws = {2, 0, 0, 0, 0, 0, 0};
    // The first draw, below 3, sets the size: 4 + 2 = 6. Each following 0 takes the first name
    // still left, so a to f come out in order and g stays behind.
    const QStringList drawn = WheelScreenRules::startingOptions(random, {"a", "b", "c", "d", "e", "f", "g"});
    EXPECT_EQ(drawn, (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(random.bounds.front(), 3);

    testing::ScriptedRandom small;
    small.draws = {0, 1, 0};
    // The size drawn is four, but the list ends once both names are used; the 1 picks y first.
    EXPECT_EQ(WheelScreenRules::startingOptions(small, {"x", "y"}), (QStringList{"y", "x"}));
}

TEST(WheelScreenRules, TheWinnerGoesOnlyWhenSwitchedOnAndMoreThanTwoRemain) {
    const QStringList three{"a", "b", "c"};
    // An empty result means that the options stay as they are. Index 3 is past the end of three
    // options and is refused just like a missing index.
    EXPECT_EQ(WheelScreenRules::withoutWinner(three, true, 1, false), (QStringList{"a", "c"}));
    EXPECT_FALSE(WheelScreenRules::withoutWinner({"a", "b"}, true, 0, false));
    EXPECT_FALSE(WheelScreenRules::withoutWinner(three, false, 1, false));
    EXPECT_FALSE(WheelScreenRules::withoutWinner(three, true, std::nullopt, false));
    EXPECT_FALSE(WheelScreenRules::withoutWinner(three, true, 1, true));
    EXPECT_FALSE(WheelScreenRules::withoutWinner(three, true, 3, false));
}

TEST(WheelScreenRules, HistoryTypeAndShareDefaultsFollowTheMode) {
    EXPECT_EQ(WheelScreenRules::historyType(WheelScreenMode::Wheel), "wheel");
    EXPECT_EQ(WheelScreenRules::historyType(WheelScreenMode::Snap), "wheel");
    EXPECT_EQ(WheelScreenRules::historyType(WheelScreenMode::Adventure), "adventure");
    EXPECT_EQ(WheelScreenRules::shareTitle(WheelScreenMode::Wheel, std::nullopt), "Wheel Spin");
    EXPECT_EQ(WheelScreenRules::shareTitle(WheelScreenMode::Adventure, std::nullopt), "Adventure Pick");
    EXPECT_EQ(WheelScreenRules::shareTitle(WheelScreenMode::Wheel, QStringLiteral("Mine")), "Mine");
    EXPECT_EQ(WheelScreenRules::shareDetail(WheelScreenMode::Snap, 5, std::nullopt), "5 options");
    EXPECT_EQ(WheelScreenRules::shareDetail(WheelScreenMode::Adventure, 8, std::nullopt), "8 adventures");
    EXPECT_EQ(WheelScreenRules::shareDetail(WheelScreenMode::Adventure, 8, QStringLiteral("Lisbon")), "Lisbon");
    EXPECT_EQ(WheelScreenRules::shareText("Wheel Spin", "Tacos", "https://x.example"),
              QStringLiteral("Wheel Spin: Tacos! \u2014 Velmora\nhttps://x.example"));
    // The label holds %1 and %2 on purpose: building the text with chained arg() calls could treat
    // them as placeholders and garble the label.
    EXPECT_EQ(WheelScreenRules::pointerAnnouncement(3, "100%1 %2 fun"), "Pointer on option 3, 100%1 %2 fun");
    EXPECT_EQ(WheelScreenRules::header(7), "Options (7/32)");
    EXPECT_EQ(wheelScreenModeFromName("snap"), WheelScreenMode::Snap);
    EXPECT_EQ(wheelScreenModeFromName("bogus"), WheelScreenMode::Wheel);
}

} // namespace
} // namespace velmora
