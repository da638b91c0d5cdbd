#pragma once

#include <QImage>

namespace assetgen {

// The product's logo: a violet coin with a white V and a spark, drawn from
// geometry only (no fonts), so it looks the same on every build machine.
QImage paintLogo(int size = 512);

} // namespace assetgen
