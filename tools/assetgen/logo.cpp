/*
 * Draws in a fixed 512-unit square and lets the painter's scale fit it to the requested pixel
 * size. Layers go from back to front, so each later shape covers or tints the ones before it.
 */
#include "logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace assetgen {

QImage paintLogo(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For size 128 the factor is 0.25, so the coin's 240-unit radius becomes 60 pixels.
    p.scale(size / 512.0, size / 512.0);

    // Coin body with a rim.
    QLinearGradient body(QPointF(64, 32), QPointF(448, 480));
    body.setColorAt(0.0, QColor(0xFF9E7BFF));
    body.setColorAt(0.55, QColor(0xFF7C4DFF));
    body.setColorAt(1.0, QColor(0xFFE040A0));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(QPointF(256, 256), 240, 240);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 90), 14));
    p.drawEllipse(QPointF(256, 256), 206, 206);

    // Soft highlight.
    QRadialGradient shine(QPointF(180, 150), 220);
    shine.setColorAt(0.0, QColor(255, 255, 255, 110));
    shine.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QPointF(256, 256), 232, 232);

    // The V.
    QPainterPath v;
    v.moveTo(150, 150);
    v.lineTo(206, 150);
    v.lineTo(256, 300);
    v.lineTo(306, 150);
    v.lineTo(362, 150);
    v.lineTo(282, 372);
    v.lineTo(230, 372);
    v.closeSubpath();
    p.setBrush(QColor(0xFFFFFFFF));
    p.drawPath(v);

    // A four-point spark at the upper right.
    QPainterPath spark;
    const QPointF c(372, 118);
    spark.moveTo(c + QPointF(0, -44));
    // The centre serves as control point for all four curves, which bends the edges inwards and
    // leaves thin points.
    spark.quadTo(c, c + QPointF(44, 0));
    spark.quadTo(c, c + QPointF(0, 44));
    spark.quadTo(c, c + QPointF(-44, 0));
    spark.quadTo(c, c + QPointF(0, -44));
    p.setBrush(QColor(0xFFFFF3B0));
    p.drawPath(spark);
    // Painting ends before the return because the painter still refers to the image.
    p.end();
    return image;
}

} // namespace assetgen
