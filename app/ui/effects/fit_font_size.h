#pragma once

#include <QFont>
#include <QString>

namespace velmora::effects {

// The largest size from maxFontSize down in steps of 1 (never below 11) at
// which `text` in the black weight of `base` fits `availableWidth`: on one line
// with 4 px to spare when maxLines is 1, else within maxLines wrapped lines.
// An unusable width (infinite, NaN, not positive) gives maxFontSize.
double fitFontSize(const QString& text, double availableWidth, double maxFontSize, int maxLines,
                   const QFont& base);

} // namespace velmora::effects
