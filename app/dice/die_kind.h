#pragma once

#include "app/dice/dice_face_topology.h"

#include <QList>
#include <QString>

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// The four die kinds. Declaration order is the order in which every feature
// walks the kinds (sets, counts, labels, colours).
enum class DieKind { d6, d8, d12, d20 };

// The one of four per-kind values that belongs to `kind`.
template <typename T>
constexpr const T& pickForDieKind(DieKind kind, const T& d6, const T& d8, const T& d12,
                                  const T& d20) {
    switch (kind) {
    case DieKind::d8:
        return d8;
    case DieKind::d12:
        return d12;
    case DieKind::d20:
        return d20;
    case DieKind::d6:
        break;
    }
    return d6;
}

inline constexpr std::array<DieKind, 4> allDieKinds{DieKind::d6, DieKind::d8, DieKind::d12,
                                                    DieKind::d20};

// Number of faces.
int sides(DieKind kind);
// Path of the die's model among the application assets.
QString modelAsset(DieKind kind);
// World units per model unit; the set's group factor multiplies it.
double scale(DieKind kind);
// "d6", "d8", "d12", "d20": used in keys and texts.
QString kindName(DieKind kind);
// "DieKind.d6" and so on.
QString toString(DieKind kind);

// The kind's face table in its fixed row order. Built once and shared (safe to
// read from the planning worker). Ties in face reading go to the earlier row,
// and face searches take the first row with a wanted value.
const QList<DiceFaceTopology>& topology(DieKind kind);

// Face reading. The orientation turns the model frame into the world frame
// (world y up); the face whose rotated normal has the largest y is up, the
// earliest row winning a tie.
int faceUp(DieKind kind, const glm::quat& orientation);
// The up face's world y: 1 when a face lies flat, less the more the die tilts.
double flatness(DieKind kind, const glm::quat& orientation);
// The up face's normal in the world frame.
glm::vec3 upFaceNormal(DieKind kind, const glm::quat& orientation);

} // namespace velmora
