#pragma once

#include <QImage>

namespace assetgen {

// The two faces of the coin, drawn from geometry only (no fonts): heads a
// golden sun around an H, tails a laurel-rimmed star over a T.
QImage paintCoinHeads(int size = 512);
QImage paintCoinTails(int size = 512);

// A night sky with seeded stars for the room's window.
QImage paintStarfield(int width = 512, int height = 256);

} // namespace assetgen
