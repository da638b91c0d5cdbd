#pragma once

#include <QByteArray>

namespace assetgen {

// The coin room model (GLB): the room, the hand holding the spring launcher
// (Hand > ThumbPivot > CoinSocket > CoinRoot, and SpringCoils) and the window
// backdrop. Its launcher and walls sit exactly where the coin's physics world
// puts its colliders; the coin faces carry the two face images.
QByteArray buildCoinRoomGlb(const QByteArray& headsPng, const QByteArray& tailsPng,
                            const QByteArray& starfieldPng);

} // namespace assetgen
