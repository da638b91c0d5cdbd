#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// The three card colours taken from the caller's list.
struct ShareCardColors {
    QColor c1;
    QColor c2;
    QColor c3;

    static ShareCardColors fromList(const QList<QColor>& colors);
};

// `a` moved `t` of the way towards `b`, every channel (alpha included).
QColor mixColors(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& color, double alpha);

// What decides the card's geometry.
struct ShareCardContent {
    QString title{};
    QString result{};
    std::optional<QString> detail{};
    QString eyebrow{};
    std::optional<QSizeF> featureImageSize{};
    QStringList stats{};
};

// The rule of one fitted text block (result or detail).
struct FittedTextSpec {
    QPointF center;
    double startSize = 0;
    double maxHeight = 0;
    double width = 0;
    double minSize = 0;
};

// Where everything of a 1080 x 1350 card goes, in card units.
struct ShareCardLayout {
    static constexpr double kWidth = 1080;
    static constexpr double kHeight = 1350;

    std::optional<QPointF> eyebrowCenter; // set when the pill is drawn
    QString eyebrowText;                  // trimmed, upper case
    QPointF titleCenter;
    QRectF panel;
    std::optional<QRectF> featureImage; // drawn rectangle (before clipping)
    FittedTextSpec result;
    std::optional<FittedTextSpec> detail;
    QString detailText; // trimmed
    std::vector<QPointF> statCenters;
};

// The card's geometry as a pure function of its content.
ShareCardLayout layoutShareCard(const ShareCardContent& content);

// Laid-out height of `text` at `size` within `width` (at most 3 lines).
using TextHeightMeasure = std::function<double(const QString& text, double size, double width)>;

// The size a fitted text ends at: from the start size down in steps of 2
// while the block is taller than allowed and the size is above the minimum.
double fitTextSize(const QString& text, const FittedTextSpec& spec,
                   const TextHeightMeasure& measure);

// "Wheel Spin" -> "wheel_spin"; nothing usable -> "decision_result".
QString shareCardType(const QString& title);
QString shareCardFileName(const QString& title);

// The service's own share text (detail only when it has more than blanks).
QString composeShareText(const QString& title, const QString& result,
                         const std::optional<QString>& detail);
// The buttons' share text (detail whenever it is present, even empty).
QString composeButtonShareText(const QString& title, const QString& result,
                               const std::optional<QString>& detail);
// "velmora.app" from "https://velmora.app/".
QString makerDomain();
QString makerUrl();

} // namespace velmora
