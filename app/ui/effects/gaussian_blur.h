#pragma once

#include <QImage>

#include <vector>

namespace velmora::effects {

// Normalised weights of a Gaussian of `sigma` pixels, reaching 3 sigma either side.
std::vector<float> gaussianKernel(double sigma);

// Blurs a premultiplied ARGB32 image in place with a separable Gaussian;
// QPainter has no blur of its own. Other formats are converted first.
void gaussianBlur(QImage& image, double sigma);

} // namespace velmora::effects
