// The numbers of the dice table's camera, glow ring, atmosphere and street
// room.
#include "app/dice/dice3d_camera_frame.h"
#include "app/dice/dice3d_room_style.h"
#include "app/dice/dice_set_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

namespace velmora {
namespace {

// Checks the plain numbers behind the dice view by calling its functions directly, with no window
// or scene. Many expected values are built from the same helpers the code uses, such as
// diceDieRadius and diceCameraRadiusForBounds, so a change in a helper moves both sides of a check
// and only the literals pin the look. The tests share no state and can run in any order.
TEST(Dice3dCamera, FramingRadiusNeverBelowSixAndRollingWidensTheBox) {
    Dice3dFramingInput in;
    in.diePositions = {glm::vec3(0.4f, 2.0f, 0.3f)};
    in.distanceScale = 0.86;
    in.viewWidth = 1280;
    in.viewHeight = 800;
    const Dice3dCameraFrame rest = diceCameraFrame(in);
    // The box is the die grown by its radius, its floor at least down to -0.7.
    const double r = diceDieRadius(in.spec, 0);
    const glm::dvec3 lo(0.4 - r, std::min(2.0 - r, -0.7), 0.3 - r);
    const glm::dvec3 hi(0.4 + r, 2.0 + r, 0.3 + r);
    EXPECT_NEAR(rest.target.x, 0.4, 1e-6);
    // The target is the middle of the box but never lower than 1.0; the clamp takes over when the
    // box's top and bottom add up to less than 2.
    EXPECT_NEAR(rest.target.y, std::max(1.0, (lo.y + hi.y) / 2), 1e-6);
    const double radius = std::max(6.0, diceCameraRadiusForBounds(lo, hi, rest.target));
    EXPECT_NEAR(rest.radius, radius, 1e-6);
    // 1280 x 800 is wider than tall: the vertical field decides.
    const double half = 52.0 * std::numbers::pi / 180.0 / 2.0;
    // A sphere fits a cone of half angle 26 degrees at radius / sin(26). For radius 6 that is
    // 13.69, and 0.86 (distanceScale) times 1.1 brings it to about 12.95.
    EXPECT_NEAR(rest.distance, radius / std::sin(half) * 0.86 * 1.1, 1e-6);
    // A small box still frames from at least radius 6.
    EXPECT_DOUBLE_EQ(diceCameraRadiusForBounds(glm::dvec3(-1), glm::dvec3(1), glm::dvec3(0)),
                     std::sqrt(3.0));

    in.phase = Dice3dPhase::rolling;
    in.diePositions = {glm::vec3(6.0f, 2.0f, 0.0f)};
    in.planStrength = 0.5;
    const Dice3dCameraFrame rolling = diceCameraFrame(in);
    // The box holds -7.5..7.5 in x and z; the target is pulled to 0.58 of its centre.
    EXPECT_NEAR(rolling.target.x, (-7.5 + 6.0 + r) / 2 * 0.58, 1e-5);
    // The die sits at z 0, inside the symmetric box, so the centre stays there; in x it reaches
    // past 7.5 and shifts the centre.
    EXPECT_NEAR(rolling.target.z, 0.0, 1e-9);
    // 7.5 * sqrt(2) is the half diagonal of the floor square, about 10.6; the box's height and the
    // off-centre target can only add to it.
    EXPECT_GE(rolling.radius, 7.5 * std::sqrt(2.0));

    in.centerFraming = true;
    in.phase = Dice3dPhase::revealed;
    in.diePositions = {glm::vec3(5.0f, 2.0f, -3.0f)};
    const Dice3dCameraFrame centred = diceCameraFrame(in);
    // Exact zeros although the die lies at x 5 and z -3: centred framing ignores where the dice
    // are.
    EXPECT_EQ(centred.target.x, 0.0);
    EXPECT_EQ(centred.target.z, 0.0);
}

TEST(Dice3dCamera, FollowRatesAndCappedDelta) {
    EXPECT_EQ(diceCameraFollowRate(Dice3dPhase::rolling), 8.4);
    EXPECT_EQ(diceCameraFollowRate(Dice3dPhase::settling), 7.0);
    EXPECT_EQ(diceCameraFollowRate(Dice3dPhase::revealed), 9.2);
    // A step is cut to 0.05 s, so a stalled frame moves the camera by 0.37 of the way and not by
    // the 0.84 that 0.2 s would give.
    EXPECT_DOUBLE_EQ(diceCameraFollowAlpha(0.2, 9.2), diceCameraFollowAlpha(0.05, 9.2));
    EXPECT_NEAR(diceCameraFollowAlpha(0.05, 9.2), 1 - std::exp(-0.46), 1e-12);
    EXPECT_EQ(diceCameraFollowAlpha(0.0, 9.2), 0.0);
    // A NaN step must give 0, since a NaN blended into the camera position would stay there.
    EXPECT_EQ(diceCameraFollowAlpha(std::nan(""), 9.2), 0.0);
    EXPECT_EQ(diceCameraFollowAlpha(0.02, 0.0), 0.0);
    // No shake with reduced motion or a faded amplitude.
    EXPECT_EQ(diceShakeOffset(0.8, 1.0, 0.3, true), glm::dvec3(0.0));
    EXPECT_EQ(diceShakeOffset(0.002, 1.0, 0.3, false), glm::dvec3(0.0));
    // Same amplitude and times as the reduced-motion case, which shows that the zero there comes
    // from the flag.
    EXPECT_NE(diceShakeOffset(0.8, 1.0, 0.3, false), glm::dvec3(0.0));
}

TEST(Dice3dCamera, DieRadiusFactorsPerKind) {
    const DiceSpec mixed = DiceSpec::mixed({DieKind::d6, DieKind::d6, DieKind::d20});
    EXPECT_NEAR(diceDieRadius(mixed, 0), diceScaleForSpecAt(mixed, 0) * 0.44, 1e-12);
    EXPECT_NEAR(diceDieRadius(mixed, 2), diceScaleForSpecAt(mixed, 2) * 0.5, 1e-12);
    EXPECT_NEAR(diceDieRadius(DiceSpec::d8(), 0), 10.0 * 0.48, 1e-12);
}

TEST(Dice3dRoom, GlowRingPulsesWhilePlanningAndFlashesWhileSettling) {
    // Each bound starts at the far end of the range, so the first sample replaces both.
    double lo = 1, hi = 0;
    for (double t = 0; t < 1; t += 0.001) {
        const double o = diceGlowRingOpacity(0, Dice3dPhase::presim, 0, t);
        lo = std::min(lo, o);
        hi = std::max(hi, o);
    }
    EXPECT_NEAR(lo, 0.34, 1e-3);
    EXPECT_NEAR(hi, 0.46, 1e-3);
    EXPECT_NEAR(diceGlowRingOpacity(0, Dice3dPhase::settling, 0.125, 0), 0.22 + 0.34, 1e-9);
    // The flash peaks at 0.125 and is lower on either side: 0.26 above the base at 0.18, 0.29 at
    // 0.08.
    EXPECT_NEAR(diceGlowRingOpacity(0, Dice3dPhase::settling, 0.18, 0) - 0.22, 0.26, 0.01);
    EXPECT_NEAR(diceGlowRingOpacity(0, Dice3dPhase::settling, 0.08, 0) - 0.22, 0.29, 0.01);
    EXPECT_NEAR(diceGlowRingOpacity(5, Dice3dPhase::revealed, 0, 0), 0.22 + 0.28, 1e-12);
}

TEST(Dice3dRoom, StyleKeysChooseGridRainAndPointCounts) {
    const Dice3dRoomStyle volt = diceRoomStyle(QStringLiteral("volt"));
    EXPECT_TRUE(volt.neonGrid);
    EXPECT_EQ(volt.rainSeed, 91);
    EXPECT_EQ(volt.rainPoints, 150);
    EXPECT_EQ(volt.feltShininess, 24.0f);
    EXPECT_EQ(diceRoomStyle(QStringLiteral("neon")).rainSeed, 47);
    EXPECT_EQ(diceRoomStyle(QStringLiteral("neon")).feltShininess, 96.0f);
    const Dice3dRoomStyle table = diceRoomStyle(QStringLiteral("table:neon:classicWhite"));
    // The key contains "neon" but starts with "table", so matching on a part of the key would
    // wrongly switch the grid on.
    EXPECT_FALSE(table.neonGrid);
    EXPECT_EQ(table.innerPoints, 105);
    EXPECT_EQ(table.outerPoints, 45);
    EXPECT_FALSE(table.streetProps);
    const Dice3dRoomStyle midnight = diceRoomStyle(QStringLiteral("midnight"));
    EXPECT_EQ(midnight.innerPoints, 230);
    EXPECT_EQ(midnight.outerPoints, 95);
    EXPECT_TRUE(diceRoomStyle(QStringLiteral("street_cash:classic:themed")).streetProps);

    // The same seed gives the same cloud; rain stands in 30 columns.
    EXPECT_EQ(diceRoomPoints(105, 9, false, false), diceRoomPoints(105, 9, false, false));
    const auto rain = diceRoomPoints(150, 91, true, false);
    ASSERT_EQ(rain.size(), 150u);
    for (const auto& p : rain) {
        const double radius = std::hypot(p.x, p.z);
        EXPECT_GE(radius, 17.0 - 1e-4);
        EXPECT_LT(radius, 45.0 + 1e-4);
        EXPECT_GE(p.y, 2.5f);
        EXPECT_LT(p.y, 30.5f);
    }
    // 30 columns stand 12 degrees apart, so point 1 is one column on from angle 0.
    EXPECT_NEAR(std::atan2(rain[1].z, rain[1].x), 2 * std::numbers::pi / 30, 1e-5);
    for (const auto& p : diceRoomPoints(45, 5, false, true)) {
        EXPECT_GE(std::hypot(p.x, p.z), 30.0 - 1e-4);
        EXPECT_LT(p.y, 47.0f);
    }
}

TEST(Dice3dStreetProps, BanknoteProbePixelsAndDriftLanes) {
    const QByteArray px = streetBanknotePixels();
    // 32768 bytes are 64 rows of 128 pixels with 4 bytes each.
    ASSERT_EQ(px.size(), 32768);
    auto at = [&](int row, int col) {
        const int i = (row * 128 + col) * 4;
        // QByteArray holds plain char, which may be signed; without the cast 202 could read as
        // -54.
        return std::array<int, 4>{std::uint8_t(px[i]), std::uint8_t(px[i + 1]),
                                  std::uint8_t(px[i + 2]), std::uint8_t(px[i + 3])};
    };
    EXPECT_EQ(at(0, 0), (std::array<int, 4>{202, 216, 186, 255}));
    EXPECT_EQ(at(32, 64), (std::array<int, 4>{172, 196, 156, 255}));
    EXPECT_EQ(at(10, 10), (std::array<int, 4>{66, 104, 72, 255}));

    // A set drops duplicates, so a size of 8 at the end proves that no two notes start at the same
    // height.
    std::set<float> heights;
    for (int i = 0; i < 8; ++i) {
        const DiceDriftPose a = streetDriftPose(i, 3.5);
        const DiceDriftPose b = streetDriftPose(i, 3.5);
        EXPECT_EQ(a.position, b.position);
        const DiceDriftPose start = streetDriftPose(i, 0);
        EXPECT_GE(start.position.y, 0.0f);
        EXPECT_LE(start.position.y, 20.0f);
        heights.insert(start.position.y);
    }
    EXPECT_EQ(heights.size(), 8u);
}

} // namespace
} // namespace velmora
