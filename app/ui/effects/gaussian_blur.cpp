/*
 * Blurs an image in place with a Gaussian split into two one-dimensional passes, first along the
 * rows into a scratch image and then along the columns back. gaussianKernel() supplies weights
 * that sum to 1, and gaussianBlur() turns them into integers in which 65536 stands for 1. Pixels
 * outside the image add nothing, so the picture fades towards transparent at its edges.
 */
#include "app/ui/effects/gaussian_blur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::effects {
namespace {

// One pass along rows (stride 1) or columns (stride = width) in 16.16 fixed point.
void blurPass(const QRgb* src, QRgb* dst, int length, int lines, int step, int lineStep,
              const std::vector<std::uint32_t>& weights) {
    const int radius = static_cast<int>(weights.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const QRgb* in = src + static_cast<std::ptrdiff_t>(line) * lineStep;
        QRgb* out = dst + static_cast<std::ptrdiff_t>(line) * lineStep;
        for (int i = 0; i < length; ++i) {
            // Starting at half of 65536 makes the final shift round to nearest: 100.6 becomes 101,
            // not 100. A full channel sums to about 255 * 65536, which fits well within 32 bits.
            std::uint32_t a = 0x8000;
            std::uint32_t r = 0x8000;
            std::uint32_t g = 0x8000;
            std::uint32_t b = 0x8000;
            const int from = std::max(0, i - radius);
            const int to = std::min(length - 1, i + radius);
            for (int k = from; k <= to; ++k) {
                const QRgb px = in[static_cast<std::ptrdiff_t>(k) * step];
                // The offset by radius puts the centre weight on pixel i. With radius 3 and i = 0,
                // k starts at 0 and reads weight 3, skipping the three that would fall outside.
                const std::uint32_t w = weights[static_cast<std::size_t>(k - i + radius)];
                a += qAlpha(px) * w;
                r += qRed(px) * w;
                g += qGreen(px) * w;
                b += qBlue(px) * w;
            }
            // Weights are rounded one by one, so their sum can stray slightly from 65536, and the
            // cap keeps a channel within its byte. All channels share the same weights, so
            // premultiplied colours never exceed their alpha.
            out[static_cast<std::ptrdiff_t>(i) * step] =
                qRgba(static_cast<int>(std::min(r >> 16, 255U)), static_cast<int>(std::min(g >> 16, 255U)),
                      static_cast<int>(std::min(b >> 16, 255U)), static_cast<int>(std::min(a >> 16, 255U)));
        }
    }
}

} // namespace

std::vector<float> gaussianKernel(double sigma) {
    // Zero, negative and NaN sigmas give a single weight of 1, which leaves pixels as they are.
    if (!(sigma > 0.0)) {
        return {1.0F};
    }
    // Three sigma to each side hold nearly all of the curve: sigma 2 gives radius 6 and 13
    // weights.
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    double sum = 0.0;
    for (int i = -radius; i <= radius; ++i) {
        const double w = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = static_cast<float>(w);
        sum += w;
    }
    for (float& w : kernel) {
        // Dividing by the sum makes up for the cut-off tails, so a uniform area keeps its
        // brightness.
        w = static_cast<float>(w / sum);
    }
    return kernel;
}

void gaussianBlur(QImage& image, double sigma) {
    if (image.isNull() || !(sigma > 0.0)) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    const std::vector<float> kernel = gaussianKernel(sigma);
    std::vector<std::uint32_t> weights(kernel.size());
    std::transform(kernel.begin(), kernel.end(), weights.begin(),
                   [](float w) { return static_cast<std::uint32_t>(std::lround(w * 65536.0F)); });
    const int width = image.width();
    const int height = image.height();
    // Rows are contiguous only when the stride is exactly the width.
    QImage scratch(image.size(), image.format());
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    // bits() detaches an image that shares its data, so other copies keep their pixels.
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    auto* temp = reinterpret_cast<QRgb*>(scratch.bits());
    blurPass(pixels, temp, width, height, 1, stride, weights);
    // The step arguments trade places: pixels of a column lie one stride apart, and neighbouring
    // columns lie 1 apart.
    blurPass(temp, pixels, height, width, stride, 1, weights);
}

} // namespace velmora::effects
