#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace assetgen {

struct DiceBackdrop {
    // Below the assets folder, e.g. "dice_themes/lucky_table.webp".
    std::string path;
    QImage image;
};

// The three dice room pictures, painted from the rooms' colours: a table in
// its room, seen from the rail, that can be cropped to any box.
std::vector<DiceBackdrop> diceBackdrops();

} // namespace assetgen
