#pragma once

#include "app/dice/dice_table_view.h"
#include "app/tactile/gesture_strength.h"

#include <QPointF>

namespace velmora {

// The launch numbers of one dice throw, made from a stroke, the point the dice
// were held at, the ticket's seed and the camera's view of the table.
struct DiceLaunchPlan {
    // The stroke's normalised strength, clamped to 0..1.
    double strength = 0.0;
    // Height of the dice centres above the table at the start.
    double dropHeight = 0.0;
    // Speed along the aim.
    double throwSpeed = 0.0;
    // Vertical speed at the start (upward for a normal throw).
    double liftSpeed = 0.0;
    // Amplitude of the random start spin.
    double spinRate = 0.0;
    // Start offset of the cluster centre in world x and z.
    double offsetX = 0.0;
    double offsetZ = 0.0;
    // Aim on the table: direction (cos yaw, 0, sin yaw).
    double yaw = 0.0;
    // Hard impacts a throw should record before it may stop (the planner caps
    // the demand at 3).
    int minImpacts = 1;
    // How strongly impacts shake the table's camera.
    double cameraShake = 0.0;

    // Deterministic for its inputs. `heldPoint` is in normalised stage
    // coordinates (-1..1 each, clamped); (0, 0) when the dice were not held.
    // It maps straight onto world x and z, whatever the camera's yaw.
    static DiceLaunchPlan fromGesture(const GestureStrength& gesture, QPointF heldPoint,
                                      int presentationSeed, const DiceTableView& view);

    // The same aim and start point with a short, calm drop (the planner throws
    // it downward).
    DiceLaunchPlan reducedMotionPlan() const;

    friend bool operator==(const DiceLaunchPlan&, const DiceLaunchPlan&) = default;
};

} // namespace velmora
