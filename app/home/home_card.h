#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace velmora {

// A card colour: a fixed palette colour or one of the active scheme's.
struct HomeCardColor {
    enum class Source { Fixed, SchemePrimary, SchemeSecondary, SchemeTertiary };
    Source source = Source::Fixed;
    quint32 argb = 0;

    static HomeCardColor fixed(quint32 argb) { return {Source::Fixed, argb}; }
    QColor resolve(const QColor& primary, const QColor& secondary, const QColor& tertiary) const;
};

// Which page a card opens; cards whose mode is not built yet do nothing.
enum class HomeMode { CoinFlip, SnapDecide, Wheel, Adventure, Dice, Duel, Bracket, TimeWasters };

// One mode card of the home grid.
struct HomeCard {
    QString key;
    QString title;
    QString subtitle;
    QString emoji;
    QString icon;
    HomeCardColor first;
    HomeCardColor second;
    QString description;
    HomeMode mode;
};

// The eight cards in grid order.
const std::vector<HomeCard>& homeCards();

// What the card's info button says it does, for its tooltip and screen readers.
QString homeCardInfoLabel(const HomeCard& card);

// The theme's tint over a card: the gradient's two ends and the shadow colour.
struct HomeCardTint {
    Q_GADGET
    QML_VALUE_TYPE(homeCardTint)
    Q_PROPERTY(QColor start MEMBER start)
    Q_PROPERTY(QColor end MEMBER end)
    Q_PROPERTY(QColor shadow MEMBER shadow)

public:
    QColor start;
    QColor end;
    QColor shadow;

    // First colour 28 % towards primary at 88 % opacity, second 34 % towards
    // secondary at 95 %, shadow second 45 % towards tertiary at 32 %.
    static HomeCardTint of(const HomeCard& card, const QColor& primary, const QColor& secondary,
                           const QColor& tertiary);
};

} // namespace velmora
