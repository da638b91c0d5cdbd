/*
 * Turns the dice of a finished recording onto the ticket's faces during replay, leaving the
 * recorded positions alone. configureTicketBlend fixes a frame window and one correction per die,
 * worked out from the die's last recorded orientation. blendedDiePose then interpolates the
 * recording and adds a growing share of that correction, so it needs the blend made for the same
 * trajectory. The rest heights are separate and come from the dice geometry alone.
 */
#include "app/dice/dice_ticket_blend.h"

#include "app/dice/dice_hull.h"
#include "app/dice/dice_set_layout.h"
#include "app/tactile/nlerp.h"
#include "app/ui/effects/effect_curves.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

int roundHalfAway(double v) { return int(std::lround(v)); }

} // namespace

double diceBlendEase(double x) { return effects::cubicBezierEase(x, 0.645, 0.045, 0.355, 1.0); }

// With lastFrame 100 and no impact, F is 42, E is 80 and the window runs from 10 to 58. A first
// impact at frame 20 pulls the end forward to 38, 18 frames after contact.
DiceTicketBlend diceBlendWindow(int lastFrame, std::optional<int> firstImpactFrame) {
    const int L = lastFrame;
    const int F = firstImpactFrame ? std::clamp(*firstImpactFrame, 1, std::max(L, 1))
                                   : roundHalfAway(0.42 * L);
    const int E = std::max(1, L - std::min(std::max(L / 5, 8), 36));
    DiceTicketBlend blend;
    blend.start = std::min(std::max(roundHalfAway(0.1 * L), 1), std::max(E - 1, 1));
    const int S = blend.start;
    // The upper bound is raised to S + 1 when E is smaller, because std::clamp requires its low
    // bound not to exceed its high one.
    int end = std::clamp(std::min(roundHalfAway(0.58 * L), F + 18), S + 1, std::max(S + 1, E));
    if (end <= S) {
        end = std::min(S + 1, L);
    }
    blend.end = end;
    return blend;
}

double diceEndYaw(int seed, int index) {
    // A negative sum leaves a negative remainder in C++, so 360 is added and the remainder taken
    // again: seed -100 with index 1 gives -3, then 357.
    const long long degrees = ((static_cast<long long>(seed) + 97LL * index) % 360 + 360) % 360;
    return double(degrees) * glm::pi<double>() / 180.0;
}

DiceTicketBlend configureTicketBlend(const DiceRollTrajectory& trajectory, const DiceSpec& spec,
                                     const QList<int>& faces, int seed) {
    const int L = trajectory.stepCount() - 1;
    if (trajectory.matchesTicket() || L < 0) {
        return {};
    }
    std::optional<int> firstImpact;
    if (!trajectory.impacts().empty()) {
        firstImpact = trajectory.impacts().front().frame;
    }
    DiceTicketBlend blend = diceBlendWindow(L, firstImpact);
    const QList<DieKind> dice = spec.dice();
    for (int i = 0; i < dice.size() && i < int(trajectory.framesPerDie().size()); ++i) {
        const int face = i < faces.size() ? faces[i] : 1;
        const glm::quat target = orientationForFace(dice[i], face, diceEndYaw(seed, i));
        const glm::quat last = trajectory.framesPerDie()[std::size_t(i)].back().orientation;
        // Solves correction * last = target. The correction therefore has to multiply from the
        // left, where it turns the die about the world axes.
        blend.corrections.push_back(glm::normalize(target * glm::inverse(last)));
    }
    return blend;
}

DiceBodyFrame blendedDiePose(const DiceRollTrajectory& trajectory, const DiceTicketBlend& blend,
                             int index, int a, int b, double t) {
    const auto& frames = trajectory.framesPerDie()[std::size_t(index)];
    const DiceBodyFrame& from = frames[std::size_t(a)];
    const DiceBodyFrame& to = frames[std::size_t(b)];
    DiceBodyFrame pose;
    pose.position = from.position + (to.position - from.position) * float(t);
    pose.orientation = nlerp(from.orientation, to.orientation, float(t));
    const double f = a + (b - a) * t;
    // f is the fractional frame: a = 10, b = 11 and t = 0.5 give 10.5, which in a window of 10 to
    // 58 makes p about 0.01. Past the end p stays at 1.
    if (index < int(blend.corrections.size()) && f >= blend.start) {
        const double p =
            std::clamp((f - blend.start) / std::max(blend.end - blend.start, 1), 0.0, 1.0);
        const float e = float(diceBlendEase(p));
        const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
        pose.orientation =
            glm::normalize(nlerp(identity, blend.corrections[std::size_t(index)], e) *
                           pose.orientation);
    }
    return pose;
}

glm::quat orientationForFace(DieKind kind, int face, double yaw) {
    glm::vec3 n(0.0f, 1.0f, 0.0f);
    for (const auto& row : topology(kind)) {
        if (row.value() == face) {
            n = row.normal();
            break;
        }
    }
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 axis = glm::cross(n, up);
    const float c = std::clamp(glm::dot(n, up), -1.0f, 1.0f);
    glm::quat tilt(1.0f, 0.0f, 0.0f, 0.0f);
    // When n is parallel to up, the cross product vanishes and cannot be normalised. A normal
    // pointing up needs no tilt; one pointing down, like face 6 of the d6, takes a half turn about
    // x.
    if (glm::dot(axis, axis) >= 1e-12f) {
        tilt = glm::angleAxis(std::acos(c), glm::normalize(axis));
    } else if (c < 0.0f) {
        tilt = glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    }
    return glm::angleAxis(float(yaw), up) * tilt;
}

double diceRestHeight(const DiceSpec& spec, int index, int face) {
    const DieKind kind = spec.dice().value(index, DieKind::d6);
    const double worldScale = diceScaleForSpecAt(spec, index);
    if (kind == DieKind::d6) {
        return 0.02 + diceD6HalfExtent * worldScale;
    }
    const DiceHull hull = diceHull(kind);
    const auto& table = topology(kind);
    int row = 0;
    for (int k = 0; k < table.size(); ++k) {
        if (table[k].value() == face) {
            row = k;
            break;
        }
    }
    const glm::vec3 n = table[row].normal();
    double plane = 0.0;
    // The row found in the topology also indexes the hull's faces, so both must list their faces
    // in the same order.
    for (const int v : hull.faces[std::size_t(row)]) {
        plane = std::max(plane, double(glm::dot(hull.vertices[std::size_t(v)], n)));
    }
    return 0.02 + plane * worldScale;
}

double diceHighestRestHeight(const DiceSpec& spec) {
    double highest = 0.0;
    const QList<DieKind> dice = spec.dice();
    for (int i = 0; i < dice.size(); ++i) {
        for (const auto& row : topology(dice[i])) {
            highest = std::max(highest, diceRestHeight(spec, i, row.value()));
        }
    }
    return highest;
}

} // namespace velmora
