/*
 * Paints one 768 by 512 picture per dice room from the room's base, deep and accent colours, plus
 * fixed colours for the dice. diceBackdrops walks the rooms, gives each its own seed and pairs the
 * picture with its path. paintRoom works from back to front, so later layers cover earlier ones:
 * sky, lights, table, ring, dice.
 */
#include "dice_backdrops.h"

#include "app/dice/dice_environment.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdint>

namespace assetgen {

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 512;

// A small deterministic generator, so the pictures are the same every build.
struct Lcg {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits, the least random ones, leaves 24, so the result runs from 0 up
        // to but not including 1.
        return double(state >> 8) / double(1u << 24);
    }
};

QImage paintRoom(const velmora::DiceEnvironment& room, std::uint32_t seed) {
    const QColor base = QColor::fromRgba(room.baseColor);
    const QColor deep = QColor::fromRgba(room.deepColor);
    const QColor accent = QColor::fromRgba(room.accentColor);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, deep);
    sky.setColorAt(0.55, deep.lighter(170));
    sky.setColorAt(1, deep);
    // A new QImage holds uninitialised pixels, so this fill has to cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), sky);
    // Lights of the room behind the table.
    Lcg random{seed};
    for (int i = 0; i < 46; ++i) {
        const QPointF at(random.next() * kWidth, random.next() * kHeight * 0.5);
        // The radius lies between 3 and 17 pixels, and the glow reaches three times as far.
        const double r = 3 + random.next() * 14;
        QRadialGradient glow(at, r * 3);
        QColor c = i % 3 == 0 ? accent : base.lighter(220);
        c.setAlpha(150);
        glow.setColorAt(0, c);
        // Fading to alpha 0 at the rim hides the corners of the square that is filled below.
        c.setAlpha(0);
        glow.setColorAt(1, c);
        p.fillRect(QRectF(at.x() - r * 3, at.y() - r * 3, r * 6, r * 6), glow);
    }
    // The table in perspective: rail, felt and a glowing ring.
    QPainterPath rail;
    rail.moveTo(kWidth * 0.16, kHeight * 0.5);
    rail.lineTo(kWidth * 0.84, kHeight * 0.5);
    // The near corners lie outside the picture, at x = 829 and -61, so the table runs off its
    // edge.
    rail.lineTo(kWidth * 1.08, kHeight);
    rail.lineTo(kWidth * -0.08, kHeight);
    rail.closeSubpath();
    p.fillPath(rail, accent.darker(140));
    QPainterPath felt;
    felt.moveTo(kWidth * 0.19, kHeight * 0.53);
    felt.lineTo(kWidth * 0.81, kHeight * 0.53);
    felt.lineTo(kWidth * 1.02, kHeight);
    felt.lineTo(kWidth * -0.02, kHeight);
    felt.closeSubpath();
    QLinearGradient cloth(0, kHeight * 0.53, 0, kHeight);
    cloth.setColorAt(0, base.darker(130));
    cloth.setColorAt(1, base.lighter(140));
    p.fillPath(felt, cloth);
    QColor ring = accent;
    ring.setAlpha(120);
    p.setPen(QPen(ring, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kWidth * 0.5, kHeight * 0.76), kWidth * 0.23, kHeight * 0.11);
    // Two dice resting on the felt.
    for (const auto& [x, y, s] : {std::tuple{0.42, 0.72, 54.0}, std::tuple{0.58, 0.76, 48.0}}) {
        const QRectF face(kWidth * x - s / 2, kHeight * y - s / 2, s, s);
        // Without this the ring's pen would outline the dice.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF3, 0xF0, 0xE6));
        p.drawRoundedRect(face, s * 0.16, s * 0.16);
        p.setBrush(QColor(0x11, 0x11, 0x11));
        p.drawEllipse(face.center(), s * 0.09, s * 0.09);
    }
    return image;
}

} // namespace

std::vector<DiceBackdrop> diceBackdrops() {
    std::vector<DiceBackdrop> out;
    // The seeds run 11, 988, 1965 and so on, so the lights differ between rooms; reordering the
    // rooms moves them.
    std::uint32_t seed = 11;
    for (const velmora::DiceEnvironment& room : velmora::diceRooms()) {
        // "assets/dice_themes/x.webp" is the asset path; files live below assets/.
        out.push_back({room.backdropAsset.mid(7).toStdString(), paintRoom(room, seed)});
        seed += 977;
    }
    return out;
}

} // namespace assetgen
