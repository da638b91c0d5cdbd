/*
 * Turns a style key, a seed or a clock value into the numbers and pixels that the room is drawn
 * from. The functions keep no state, so equal inputs give equal results. The style is worked out
 * first, and its counts and seeds then feed the point clouds, while the ring opacity and drift
 * poses are computed afresh from the clock.
 */
#include "app/dice/dice3d_room_style.h"

#include "app/tactile/seeded_random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

std::uint32_t diceStyleKeyHash(const QString& styleKey) {
    std::uint32_t h = 2166136261u;
    for (const char byte : styleKey.toUtf8()) {
        // The cast keeps bytes above 127 from being sign extended, which would alter the upper
        // bits of the hash; the multiplication wraps by design.
        h = (h ^ std::uint8_t(byte)) * 16777619u;
    }
    return h & 0x7FFFFFFFu;
}

// Keys match exactly, apart from the street prefix, and an unknown key gets 105 and 45 floating
// points with dull felt. Counts of the branch not taken stay 0.
Dice3dRoomStyle diceRoomStyle(const QString& key) {
    Dice3dRoomStyle style;
    const bool neon = key == QStringLiteral("neon");
    const bool volt = key == QStringLiteral("volt");
    style.neonGrid = neon || volt;
    if (style.neonGrid) {
        style.rainPoints = 150;
        style.rainSeed = volt ? 91 : 47;
    } else {
        const bool midnight = key == QStringLiteral("midnight");
        style.innerPoints = midnight ? 230 : 105;
        style.outerPoints = midnight ? 95 : 45;
        style.pointSeed = diceStyleKeyHash(key);
    }
    style.streetProps = key.startsWith(QStringLiteral("street_cash"));
    style.feltShininess = neon ? 96.0f : 24.0f;
    return style;
}

// The order of the random draws is part of the result: swapping radius and height would change the
// clouds. Rain uses 30 directions 12 degrees apart, so 150 points put five on each. A count of
// zero or less gives an empty list.
std::vector<glm::vec3> diceRoomPoints(int count, std::int64_t seed, bool digitalRain, bool outer) {
    SeededRandom random(seed);
    std::vector<glm::vec3> points;
    points.reserve(std::size_t(std::max(count, 0)));
    const double tau = 2.0 * std::numbers::pi;
    for (int i = 0; i < count; ++i) {
        double angle, radius, height;
        if (digitalRain) {
            angle = double(i % 30) / 30.0 * tau;
            radius = 17.0 + 28.0 * random.nextDouble();
            height = 2.5 + 28.0 * random.nextDouble();
        } else {
            angle = tau * random.nextDouble();
            radius = (outer ? 30.0 : 17.0) + 34.0 * random.nextDouble();
            height = 5.0 + (outer ? 42.0 : 30.0) * random.nextDouble();
        }
        points.emplace_back(float(std::cos(angle) * radius), float(height),
                            float(std::sin(angle) * radius));
    }
    return points;
}

// The flash is half a sine wave over the first 0.25 of settling, so it starts and ends at 0
// without a jump. With shake 0.5 and settle time 0.125 the sum is 0.22 + 0.12 + 0.34 = 0.68. Flash
// and pulse belong to different phases and cannot add up.
double diceGlowRingOpacity(double shake, Dice3dPhase phase, double settleTime, double clock) {
    const double flash =
        phase == Dice3dPhase::settling
            ? 0.34 * std::sin(std::numbers::pi * std::clamp(settleTime / 0.25, 0.0, 1.0))
            : 0.0;
    const double pulse =
        phase == Dice3dPhase::presim ? 0.12 + 0.12 * std::abs(std::sin(12.0 * clock)) : 0.0;
    return 0.22 + std::min(0.28, 0.24 * shake) + flash + pulse;
}

QByteArray streetBanknotePixels() {
    QByteArray pixels(128 * 64 * 4, '\0');
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 128; ++j) {
            // Distance in pixels to the nearest edge, 0 on the border itself. The tests below run
            // from the frame inwards and the first match wins, so the corner patches cannot paint
            // over the frame.
            const int b = std::min({i, 63 - i, j, 127 - j});
            const double ex = (j - 64) / 21.76;
            const double ey = (i - 32) / 23.04;
            const double e = ex * ex + ey * ey;
            const bool corner = (j < 21.76 || j >= 106.24) && (i < 19.2 || i >= 44.8);
            int r, g, bl;
            if (b <= 2) {
                r = 202, g = 216, bl = 186;
            } else if (b <= 4) {
                r = 60, g = 96, bl = 66;
            } else if (e <= 0.78) {
                r = 172, g = 196, bl = 156;
            } else if (e < 1) {
                r = 58, g = 94, bl = 64;
            } else if (corner) {
                r = 66, g = 104, bl = 72;
            } else if ((2 * i + j) % 7 == 0) {
                r = 94, g = 132, bl = 88;
            } else {
                r = 112, g = 150, bl = 104;
            }
            const int at = (i * 128 + j) * 4;
            pixels[at] = char(r);
            pixels[at + 1] = char(g);
            pixels[at + 2] = char(bl);
            pixels[at + 3] = char(255);
        }
    }
    return pixels;
}

// Reseeding from the index gives a note the same five values on each call, so its path needs no
// stored state.
DiceDriftPose streetDriftPose(int index, double t) {
    SeededRandom random(131LL * index + 7);
    double u[5];
    for (double& value : u) {
        value = random.nextDouble();
    }
    // Progress 0 is the top at height 20 and 1 the bottom. With u[2] = 0.25 and u[3] = 0.5 the
    // rate is 0.05: t = 10 gives 0.75 and height 5, t = 20 wraps to 0.25 and height 15. fmod keeps
    // the sign, hence the correction for negative times.
    double progress = std::fmod(t * (0.035 + 0.03 * u[3]) + u[2], 1.0);
    if (progress < 0) {
        progress += 1.0;
    }
    const double phase = 2.0 * std::numbers::pi * u[4];
    DiceDriftPose pose;
    pose.position = glm::vec3(float(48 * u[0] - 24 + 2.2 * std::sin(0.7 * t + phase)),
                              float(20 * (1 - progress)),
                              float(-19 - 10 * u[1] + 1.1 * std::cos(0.5 * t + phase)));
    pose.yaw = float(0.5 * t + phase);
    pose.tilt = float(0.8 * std::sin(0.9 * t + phase));
    return pose;
}

} // namespace velmora
