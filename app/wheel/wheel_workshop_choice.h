#pragma once

#include <QString>

namespace velmora {

// The wheel holds at most this many options; every way of adding stops here.
inline constexpr int kWheelMaxOptions = 32;

// The wheel screen shows the still backdrop this long after the frame before
// the dialog comes up, and keeps it this long after the dialog has gone, so
// the 3D stage is never rebuilt under the dialog.
inline constexpr int kWorkshopBackdropLeadMs = 100;
inline constexpr int kWorkshopBackdropTailMs = 300;

// What the workshop dialog offers, in the dialog's order.
enum class WheelWorkshopKind { Manual, Surprise, Food, Place, Activity, Mix };

// The catalogue slices a random pick can draw from.
enum class WheelRandomCategory { Any, Food, Place, Activity };

// The dialog's result: which offer was taken, and the trimmed typed label for
// Manual (empty for every other kind). Closing the dialog otherwise gives none.
struct WheelWorkshopChoice {
    WheelWorkshopKind kind = WheelWorkshopKind::Surprise;
    QString text;

    friend bool operator==(const WheelWorkshopChoice&, const WheelWorkshopChoice&) = default;
};

} // namespace velmora
