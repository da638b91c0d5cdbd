#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// How the eight mode cards fill the grid area without scrolling.
struct HomeGridLayout {
    Q_GADGET
    QML_VALUE_TYPE(homeGridLayout)
    Q_PROPERTY(int columns MEMBER columns)
    Q_PROPERTY(int rows MEMBER rows)
    Q_PROPERTY(double spacing MEMBER spacing)
    Q_PROPERTY(double cardWidth MEMBER cardWidth)
    Q_PROPERTY(double cardHeight MEMBER cardHeight)

public:
    static constexpr int kCardCount = 8;

    int columns = 2;
    int rows = 4;
    double spacing = 14;
    double cardWidth = 0;
    double cardHeight = 0;

    // Four columns when the area is at least 820 wide or wider than 1.35 x its
    // height, else two; spacing 10 below a height of 640, else 14; cards share
    // what is left. Negative sizes count as 0.
    static HomeGridLayout compute(double width, double height);

    friend bool operator==(const HomeGridLayout&, const HomeGridLayout&) = default;
};

// Sizes of a card's content by the card's height.
struct HomeCardMetrics {
    Q_GADGET
    QML_VALUE_TYPE(homeCardMetrics)
    Q_PROPERTY(double padding MEMBER padding)
    Q_PROPERTY(double verticalPadding MEMBER verticalPadding)
    Q_PROPERTY(double badgeSize MEMBER badgeSize)
    Q_PROPERTY(double emojiSize MEMBER emojiSize)
    Q_PROPERTY(double titleSize MEMBER titleSize)
    Q_PROPERTY(bool showSubtitle MEMBER showSubtitle)
    Q_PROPERTY(double shadowOffset MEMBER shadowOffset)
    Q_PROPERTY(double shadowBlur MEMBER shadowBlur)
    Q_PROPERTY(double infoIconSize MEMBER infoIconSize)
    Q_PROPERTY(double watermarkSize MEMBER watermarkSize)

public:
    static constexpr double kLowCardHeight = 108;
    static constexpr double kTallCardHeight = 150;
    static constexpr double kWatermarkOverhang = 18;

    double padding = 16;
    double verticalPadding = 16;
    double badgeSize = 54;
    double emojiSize = 30;
    double titleSize = 20;
    bool showSubtitle = true;
    double shadowOffset = 8;
    double shadowBlur = 14;
    double infoIconSize = 20;
    // The watermark icon: 72 % of the card's height.
    double watermarkSize = 0;

    static HomeCardMetrics forHeight(double cardHeight);

    friend bool operator==(const HomeCardMetrics&, const HomeCardMetrics&) = default;
};

// Below this page width the app bar folds its actions into "More".
inline constexpr double kHomeWideAppBarWidth = 420;
inline bool homeUsesMoreMenu(double pageWidth) { return pageWidth < kHomeWideAppBarWidth; }

} // namespace velmora
