/*
 * Checks the state behind a dialog that yields one wheel choice. Typed text, tiles and the mix all
 * end in the finished signal, which carries the kind as an int together with a text, and the
 * fixture records each emission in a list. Typed text is reported through the event loop, so those
 * tests have to drain events before judging the outcome, while tiles and the mix report during the
 * call. Once a choice is made, later ones are ignored.
 */
#include "app/wheel/wheel_option_workshop_state.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace velmora;

namespace {

struct Reported {
    int kind;
    QString text;
    bool operator==(const Reported&) const = default;
};

class WorkshopState : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&state, &WheelOptionWorkshopState::finished, &state,
                         [this](int kind, const QString& text) {
                             reported.push_back({kind, text});
                         });
    }

    // Delivers the deferred report of submitManual(). Without it, a check that nothing was
    // reported could pass merely because the report is still waiting.
    static void drainEvents() { QCoreApplication::processEvents(); }

    WheelOptionWorkshopState state;
    std::vector<Reported> reported;
};

constexpr int kManual = static_cast<int>(WheelWorkshopKind::Manual);

TEST(WorkshopTexts, SlotNoteUsesTheSingularForOneSlot) {
    EXPECT_EQ(WheelOptionWorkshopState::slotNote(1), "1 wheel slot available");
    EXPECT_EQ(WheelOptionWorkshopState::slotNote(2), "2 wheel slots available");
    EXPECT_EQ(WheelOptionWorkshopState::slotNote(32), "32 wheel slots available");

    WheelOptionWorkshopState state;
    state.setRemainingSlots(0); // never opened at the cap; still shows a slot
    EXPECT_EQ(state.slotNote(), "1 wheel slot available");
    state.setRemainingSlots(30);
    EXPECT_EQ(state.slotNote(), "30 wheel slots available");
}

TEST(WorkshopTexts, TilesSitOnePerRowBelow430AndTwoFromThere) {
    const std::pair<qreal, qreal> cases[] = {
        {320, 320}, {429.5, 429.5}, {430, 210}, {562, 276}, {563, 276}, {0, 0},
    };
    // From 430 on, a tile gets half of what remains after a gap of 10, rounded down: (430 - 10) /
    // 2 = 210, and (563 - 10) / 2 = 276.5 becomes 276. Below 430 it takes the full content width.
    for (const auto& [content, tile] : cases) {
        EXPECT_DOUBLE_EQ(WheelOptionWorkshopState::tileWidth(content), tile) << content;
        if (content >= 430) {
            EXPECT_LE(2 * tile + WheelOptionWorkshopState::kTileSpacing, content);
        }
    }
}

TEST(WorkshopTexts, TilesInOrderWithTheirTextsAndColours) {
    WheelOptionWorkshopState state;
    const QVariantList tiles = state.tiles();
    ASSERT_EQ(tiles.size(), 4);
    // The order matters beyond display: chooseTile() takes an index into this list, so index 2 has
    // to be the Place tile.
    const struct {
        WheelWorkshopKind kind;
        const char* eyebrow;
        const char* title;
        QRgb color;
    } expected[] = {
        {WheelWorkshopKind::Surprise, "ANYTHING", "Surprise me", 0xFFFFD34E},
        {WheelWorkshopKind::Food, "EAT", "Random food", 0xFFFF866E},
        {WheelWorkshopKind::Place, "GO", "Random place", 0xFF61E7D3},
        {WheelWorkshopKind::Activity, "DO", "Thing to do", 0xFF9E8BFF},
    };
    for (int i = 0; i < 4; ++i) {
        const QVariantMap tile = tiles.at(i).toMap();
        EXPECT_EQ(tile.value("kind").toInt(), static_cast<int>(expected[i].kind));
        EXPECT_EQ(tile.value("eyebrow").toString(), expected[i].eyebrow);
        EXPECT_EQ(tile.value("title").toString(), expected[i].title);
        EXPECT_EQ(tile.value("color").value<QColor>().rgba(), expected[i].color);
        EXPECT_EQ(tile.value("accessibleName").toString(),
                  QString::fromUtf8(expected[i].title) + ", add one option");
    }
    EXPECT_EQ(state.title(), "BUILD YOUR WHEEL");
    EXPECT_EQ(state.mixTitle(), QStringLiteral("Add a random 3\u20136 option mix"));
}

TEST_F(WorkshopState, TextIsCappedWithoutSplittingAPair) {
    state.setText(QString(100, QLatin1Char('x')));
    EXPECT_EQ(state.text().size(), 80);
    // A pair straddling the cap goes as a whole.
    const QString emoji = QStringLiteral("\U0001F355");
    state.setText(QString(79, QLatin1Char('y')) + emoji + QStringLiteral("z"));
    // Counted from 0, the emoji takes units 79 and 80. A plain cut at 80 would keep half of it, so
    // the text ends at 79 units, and the z does not move up into the free place.
    EXPECT_EQ(state.text(), QString(79, QLatin1Char('y')));
}

TEST_F(WorkshopState, OnlyNonBlankTextCanBeSubmitted) {
    const std::pair<const char*, bool> cases[] = {
        {"", false}, {"   ", false}, {"\t\n", false}, {" a ", true}};
    for (const auto& [text, can] : cases) {
        state.setText(QString::fromUtf8(text));
        EXPECT_EQ(state.canSubmit(), can) << text;
    }
    // A blank submit has to leave the dialog usable: not marked as submitted, and with no report
    // even after the events have run.
    state.setText("   ");
    state.submitManual();
    drainEvents();
    EXPECT_FALSE(state.isSubmitted());
    EXPECT_TRUE(reported.empty());
}

TEST_F(WorkshopState, TypedTextIsReportedTrimmedAfterTheCurrentTurnAndOnlyOnce) {
    state.setText("  Tacos  ");
    state.submitManual();
    // The flag is set during the call, ahead of the report, and so the second submit with Sushi is
    // turned away.
    EXPECT_TRUE(state.isSubmitted());
    EXPECT_FALSE(state.canSubmit());
    EXPECT_TRUE(reported.empty()) << "reported before the end of the turn";
    state.submitManual(QStringLiteral("Sushi"));
    drainEvents();
    EXPECT_EQ(reported, (std::vector<Reported>{{kManual, "Tacos"}}));
    ASSERT_TRUE(state.choice().has_value());
    EXPECT_EQ(*state.choice(), (WheelWorkshopChoice{WheelWorkshopKind::Manual, "Tacos"}));
}

TEST_F(WorkshopState, GivenFieldTextWinsOverTheStoredText) {
    state.setText("stored");
    state.submitManual(QStringLiteral(" from the field "));
    drainEvents();
    EXPECT_EQ(reported, (std::vector<Reported>{{kManual, "from the field"}}));
}

TEST_F(WorkshopState, TilesAndTheMixReportAtOnceWithoutText) {
    state.setText("ignored");
    state.chooseTile(2);
    EXPECT_EQ(reported, (std::vector<Reported>{{static_cast<int>(WheelWorkshopKind::Place), ""}}));
    state.chooseMix();
    state.chooseTile(0);
    EXPECT_EQ(reported.size(), 1u) << "one result per dialog";

    // A new state is needed because the first has already given its one result. Indexes -1 and 4
    // lie outside the four tiles; they are ignored without using up that result, so the mix can
    // still report.
    WheelOptionWorkshopState other;
    std::vector<int> kinds;
    QObject::connect(&other, &WheelOptionWorkshopState::finished, &other,
                     [&](int kind, const QString&) { kinds.push_back(kind); });
    other.chooseTile(-1);
    other.chooseTile(4);
    EXPECT_TRUE(kinds.empty());
    other.chooseMix();
    EXPECT_EQ(kinds, std::vector<int>{static_cast<int>(WheelWorkshopKind::Mix)});
}

TEST(WorkshopLifetime, ADroppedDialogReportsNothing) {
    auto state = std::make_unique<WheelOptionWorkshopState>();
    int reports = 0;
    // This receiver outlives the state, so the silence comes from destroying the sender while its
    // report is pending, not from a dead receiver.
    QObject context;
    QObject::connect(state.get(), &WheelOptionWorkshopState::finished, &context,
                     [&](int, const QString&) { ++reports; });
    state->submitManual(QStringLiteral("Tacos"));
    state.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0);
}

// The manual kind keeps its text, trimmed, while Food drops the x it is given. Numbers that match
// no kind, here -1 and 6, give no choice.
TEST(WorkshopChoice, ReportedKindsMapBackToChoices) {
    EXPECT_EQ(WheelOptionWorkshopState::choiceFrom(kManual, " x "),
              (WheelWorkshopChoice{WheelWorkshopKind::Manual, "x"}));
    EXPECT_EQ(WheelOptionWorkshopState::choiceFrom(static_cast<int>(WheelWorkshopKind::Food), "x"),
              (WheelWorkshopChoice{WheelWorkshopKind::Food, {}}));
    EXPECT_FALSE(WheelOptionWorkshopState::choiceFrom(-1, {}).has_value());
    EXPECT_FALSE(WheelOptionWorkshopState::choiceFrom(6, {}).has_value());
}

} // namespace
