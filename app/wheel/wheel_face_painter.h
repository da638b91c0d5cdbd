#pragma once

#include "app/wheel/wheel_face_layout.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>

namespace velmora {

// Paints the wheel's face: one square picture with every slice in its colour,
// gold slice edges, each slice's label fitted to the slice (outlined white
// text, emoji in colour) and a numbered badge per slice. Slice 0 is centred
// straight up and the slices go round counter-clockwise on the picture.
class WheelFacePainter {
public:
    struct FittedLabel {
        double fontSize = 0;
        QStringList lines;
        double width = 0;  // of the widest line
        double height = 0; // of all lines
    };

    static constexpr quint32 kEdgeGold = 0xFFE9C463;

    // The largest size (from the layout's base, shrinking by 0.92) at which the
    // longest word fits on a line and the whole label fits its box.
    static FittedLabel fitLabel(const QString& label, const WheelFaceLayout& layout);
    // Greedy word wrap at `width`, at most `maxLines` lines (the rest is dropped).
    static QStringList wrap(const QString& label, double fontSize, double width, int maxLines);
    static double textWidth(const QString& text, double fontSize);
    static double lineHeight(double fontSize);
    // The slice colour as painted: more saturated, a little darker.
    static QColor sliceFill(const QColor& color);

    // `labels` are the face labels already shortened; colours repeat when fewer.
    static QImage paint(const QList<QColor>& colors, const QStringList& labels, int size);
};

} // namespace velmora
