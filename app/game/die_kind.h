#pragma once

#include "app/game/dice_face_topology.h"

#include <QList>
#include <QString>

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace velmora {

// The four die kinds. Declaration order is the order in which every feature
// walks the kinds (sets, counts, labels, colours).
enum class DieKind { d6, d8, d12, d20 };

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
