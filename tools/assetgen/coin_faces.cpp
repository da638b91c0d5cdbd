/*
 * Paints the two coin faces and a starfield into images with QPainter. Both faces begin with a
 * shared step that opens the painter, sets up a 512-unit coordinate system and draws the metal
 * background; each then adds its own motif and ends the painter. The starfield works in the pixels
 * of its own image, so star and planet sizes stay fixed when the image grows.
 */
#include "coin_faces.h"

#include <QPainter>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace assetgen {

namespace {

constexpr double kPi = std::numbers::pi;

// Starts painting a face on `image`: the metal field, the rim and the beads.
void beginFace(QImage& image, int size, QPainter& p, QColor light, QColor dark) {
    image.fill(dark);
    // The painter is still active on return: the caller goes on drawing in the scaled space and
    // has to end it.
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 1024 the factor is 2, so the rim's radius of 238 units becomes 476 pixels.
    p.scale(size / 512.0, size / 512.0);
    QRadialGradient body(QPointF(200, 180), 360);
    body.setColorAt(0.0, light);
    body.setColorAt(1.0, dark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(QRectF(0, 0, 512, 512));
    // Raised rim and an inner bead ring.
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so this rim covers radii 229 to 247 and stays within the
    // face's 256.
    p.setPen(QPen(dark.darker(140), 18));
    p.drawEllipse(QPointF(256, 256), 238, 238);
    p.setPen(QPen(light.lighter(115), 5));
    p.drawEllipse(QPointF(256, 256), 214, 214);
    for (int i = 0; i < 48; ++i) {
        const double a = i * 2 * kPi / 48;
        p.setPen(Qt::NoPen);
        p.setBrush(dark.darker(120));
        p.drawEllipse(QPointF(256 + 196 * std::cos(a), 256 + 196 * std::sin(a)), 4.5, 4.5);
    }
}

} // namespace

QImage paintCoinHeads(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter p;
    beginFace(image, size, p, QColor(0xFFFFE08A), QColor(0xFFC8881E));
    // Sun rays.
    QPainterPath rays;
    for (int i = 0; i < 16; ++i) {
        const double a = i * 2 * kPi / 16;
        // Half a ray's width, 4.5 degrees, with rays 22.5 degrees apart. Their bases sit at radius
        // 96, where the outline of the disc drawn next ends (92 + 8 / 2), so no gap shows.
        const double w = kPi / 40;
        rays.moveTo(256 + 96 * std::cos(a - w), 256 + 96 * std::sin(a - w));
        rays.lineTo(256 + 172 * std::cos(a), 256 + 172 * std::sin(a));
        rays.lineTo(256 + 96 * std::cos(a + w), 256 + 96 * std::sin(a + w));
        rays.closeSubpath();
    }
    // The pen is still NoPen from the bead loop in beginFace, so the rays get no outline.
    p.setBrush(QColor(0xFFB8741A));
    p.drawPath(rays);
    p.setBrush(QColor(0xFFFFD45C));
    p.setPen(QPen(QColor(0xFFB8741A), 8));
    p.drawEllipse(QPointF(256, 256), 92, 92);
    // The H.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF8A4E0E));
    p.drawRect(QRectF(206, 196, 28, 120));
    p.drawRect(QRectF(278, 196, 28, 120));
    p.drawRect(QRectF(206, 242, 100, 26));
    p.end();
    return image;
}

QImage paintCoinTails(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter p;
    beginFace(image, size, p, QColor(0xFFF2E2B8), QColor(0xFF9C7A3C));
    // Laurel leaves around the field.
    p.setBrush(QColor(0xFF6E5424));
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < 9; ++i) {
            // With y growing downwards, pi/2 is the bottom. Each side climbs from 0.35 to 0.35 + 8
            // * 0.27 = 2.51 radians away from it, short of pi, which leaves the wreath open at the
            // top.
            const double a = kPi / 2 + side * (0.35 + i * 0.27);
            p.save();
            p.translate(256 + 150 * std::cos(a), 256 + 150 * std::sin(a));
            // rotate takes degrees. The tilt changes sign with the side, so the two halves mirror
            // each other.
            p.rotate(a * 180 / kPi + side * 35);
            p.drawEllipse(QPointF(0, 0), 22, 9);
            p.restore();
        }
    }
    // A five-point star over a T.
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Corners come every 36 degrees, alternating between radius 62 and 26; starting at -pi/2
        // points the first tip straight up.
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 == 0 ? 62 : 26;
        const QPointF point(256 + r * std::cos(a), 200 + r * std::sin(a));
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    p.setBrush(QColor(0xFFFFF3C4));
    p.setPen(QPen(QColor(0xFF6E5424), 5));
    p.drawPath(star);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF5A4218));
    p.drawRect(QRectF(196, 262, 120, 26));
    p.drawRect(QRectF(242, 262, 28, 92));
    p.end();
    return image;
}

QImage paintStarfield(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(QPointF(0, 0), QPointF(0, height));
    sky.setColorAt(0.0, QColor(0xFF0B1030));
    sky.setColorAt(1.0, QColor(0xFF2A1650));
    p.fillRect(image.rect(), sky);
    // A small linear congruential generator keeps the stars the same on every build.
    std::uint32_t state = 0x5EED1234u;
    const auto next = [&state]() {
        // Unsigned arithmetic wraps by definition. The upper 24 bits divided by 2^24 give a value
        // from 0 up to, but not including, 1.
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24);
    };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        // Each star takes five draws, so adding or removing one moves the stars after it.
        // Multiplying two draws favours small radii within 0.6 to 2.4.
        const double x = next() * width, y = next() * height, r = 0.6 + 1.8 * next() * next();
        const int alpha = 120 + static_cast<int>(135 * next());
        p.setBrush(QColor(255, 248, 230, alpha));
        p.drawEllipse(QPointF(x, y), r, r);
    }
    // A ringed planet.
    p.setBrush(QColor(0xFF9E7BFF));
    p.drawEllipse(QPointF(width * 0.16, height * 0.62), 34, 34);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xC0FFC857), 5));
    p.drawEllipse(QPointF(width * 0.16, height * 0.62), 60, 14);
    p.end();
    return image;
}

} // namespace assetgen
