/*
 * Draws a fixed scene from the item's size alone: first the translucent floor and its line, then
 * the torches and the chest over it. The floor is laid out in fractions of the area below the top
 * band, while the props keep their pixel size and are anchored to the lower edge.
 */
#include "app/quest/stage/quest_flat_backdrop.h"

#include <QPainter>
#include <QRadialGradient>

namespace velmora {

namespace {

// An 18 x 56 torch with its top left at `at`: the stick and the flame.
void paintTorch(QPainter& p, QPointF at) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF5B3924));
    p.drawRect(QRectF(at.x() + 6.5, at.y() + 16, 5, 38));
    QRadialGradient flame(QPointF(at.x() + 9, at.y() + 14), 12);
    flame.setColorAt(0, QColor(0xFFFFFF00));
    flame.setColorAt(0.5, QColor(0xFFFFAB40));
    flame.setColorAt(1, QColor(0x00FF6E40));
    p.setBrush(flame);
    p.drawEllipse(QRectF(at.x() + 1, at.y(), 16, 24));
}

// A 30 x 24 chest with its top left at `at`, in an amber glow.
void paintChest(QPainter& p, QPointF at) {
    const QRectF box(at, QSizeF(30, 24));
    p.setPen(Qt::NoPen);
    // The rings reach 12, 8 and 4 beyond the box, with corner radii of 16, 12 and 8 to match. They
    // overlap, so the faint alpha adds up toward the box.
    for (int ring = 3; ring >= 1; --ring) {
        QColor glow(0xFFFFD740);
        glow.setAlphaF(0.06f);
        p.setBrush(glow);
        p.drawRoundedRect(box.adjusted(-4 * ring, -4 * ring, 4 * ring, 4 * ring), 4 + 4 * ring, 4 + 4 * ring);
    }
    p.setPen(QPen(QColor(0xFFFFD166), 2));
    p.setBrush(QColor(0xFF7A4725));
    p.drawRoundedRect(box, 4, 4);
}

} // namespace

QuestFlatBackdrop::QuestFlatBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

QPolygonF QuestFlatBackdrop::floorQuad(double w, double h) {
    return QPolygonF({QPointF(0.16 * w, 0.7 * h), QPointF(0.36 * w, 0.48 * h), QPointF(0.75 * w, 0.48 * h),
                      QPointF(0.92 * w, 0.7 * h)});
}

QLineF QuestFlatBackdrop::floorLine(double w, double h) {
    return QLineF(QPointF(0.44 * w, 0.57 * h), QPointF(0.56 * w, 0.57 * h));
}

void QuestFlatBackdrop::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    // For an item 224 high h is 200, so the floor runs from y 96 to 140 here, which is 120 to 164
    // in the item.
    const double h = height() - kTopBand;
    p.save();
    p.translate(0, kTopBand);
    QColor floor(0xFF18263F);
    floor.setAlphaF(0.76f);
    p.setPen(Qt::NoPen);
    p.setBrush(floor);
    p.drawPolygon(floorQuad(w, h));
    QPen line(QColor(255, 255, 255, 26), 3);
    line.setCapStyle(Qt::RoundCap);
    p.setPen(line);
    p.drawLine(floorLine(w, h));
    // The props below count from the item's full height, so the shift has to be undone first.
    p.restore();
    paintTorch(p, QPointF(24, height() - 20 - 56));
    paintChest(p, QPointF(70, height() - 18 - 24));
    paintTorch(p, QPointF(width() - 28 - 18, height() - 20 - 56));
}

} // namespace velmora
