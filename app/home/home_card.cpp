/*
 * Holds the fixed table of home cards and works out the colours each one is drawn with. A card
 * stores its two colours either as a literal or as a reference to a scheme role, so the table can
 * be built once while the theme changes. The tint step resolves those references against the
 * scheme colours passed in, blends the results towards the scheme and then sets the opacity.
 */
#include "app/home/home_card.h"

#include "app/ui/color_mix.h"

namespace velmora {
namespace {

// Material palette colours used by the cards.
constexpr quint32 kAmber700 = 0xFFFFA000;
constexpr quint32 kOrange900 = 0xFFE65100;
constexpr quint32 kPink700 = 0xFFC2185B;
constexpr quint32 kTeal400 = 0xFF26A69A;
constexpr quint32 kGreen800 = 0xFF2E7D32;
constexpr quint32 kBlue600 = 0xFF1E88E5;
constexpr quint32 kIndigo900 = 0xFF1A237E;
constexpr quint32 kRed600 = 0xFFE53935;
constexpr quint32 kRed900 = 0xFFB71C1C;
constexpr quint32 kDeepOrange600 = 0xFFF4511E;
constexpr quint32 kCyan600 = 0xFF00ACC1;

// Replaces the alpha rather than multiplying it; `alpha` runs from 0 to 1. The colour comes in by
// value, so the caller's stays as it was.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

// `argb` is read only for the Fixed source, which is why scheme entries in the table leave it 0.
// It carries its own alpha, so a fixed colour needs the leading FF to be opaque.
QColor HomeCardColor::resolve(const QColor& primary, const QColor& secondary,
                              const QColor& tertiary) const {
    switch (source) {
    case Source::SchemePrimary:
        return primary;
    case Source::SchemeSecondary:
        return secondary;
    case Source::SchemeTertiary:
        // A scheme may come without a tertiary colour, passed as an invalid QColor; the secondary
        // then stands in for it.
        return tertiary.isValid() ? tertiary : secondary;
    case Source::Fixed:
        break;
    }
    return QColor::fromRgba(argb);
}

const std::vector<HomeCard>& homeCards() {
    using S = HomeCardColor::Source;
    // Built on the first call and kept until the program ends, so references to the cards stay
    // valid. Positions in this table are the indexes by which the home page asks for tints and
    // opens cards. Its length has to agree with HomeGridLayout::kCardCount, or the grid's row
    // count no longer fits. The second card's emoji ends in U+FE0F, which asks for the coloured
    // emoji form of the sign before it.
    static const std::vector<HomeCard> cards{
        {QStringLiteral("coin"), QStringLiteral("Coin Flip"), QStringLiteral("50/50 Decision"),
         QStringLiteral("💰"), QStringLiteral("monetization_on"), HomeCardColor::fixed(kAmber700),
         HomeCardColor::fixed(kOrange900),
         QStringLiteral("Flip a coin for quick yes/no decisions. Tap the coin to flip and let fate decide!"),
         HomeMode::CoinFlip},
        {QStringLiteral("snap"), QStringLiteral("Vedi & Direra"), QStringLiteral("Manual Choice Entry"),
         QStringLiteral("\u270D\uFE0F"), QStringLiteral("edit_note"), {S::SchemeSecondary, 0},
         HomeCardColor::fixed(kPink700),
         QStringLiteral("Photo reading is unavailable right now. Enter choices manually and load "
                        "them into the wheel."),
         HomeMode::SnapDecide},
        {QStringLiteral("wheel"), QStringLiteral("Wheel"), QStringLiteral("Spin to Win"),
         QStringLiteral("🎡"), QStringLiteral("pie_chart"), {S::SchemePrimary, 0},
         {S::SchemeTertiary, 0},
         QStringLiteral("Add up to 32 options and spin the wheel. Paste a list from clipboard or "
                        "type them in!"),
         HomeMode::Wheel},
        {QStringLiteral("adventure"), QStringLiteral("Adventure"), QStringLiteral("City Scout"),
         QStringLiteral("🌍"), QStringLiteral("map"), HomeCardColor::fixed(kTeal400),
         HomeCardColor::fixed(kGreen800),
         QStringLiteral("Enter a city and spin for random activities. The winner opens in Google Maps!"),
         HomeMode::Adventure},
        {QStringLiteral("dice"), QStringLiteral("Dice"), QStringLiteral("Build Your Set"),
         QStringLiteral("🎲"), QStringLiteral("casino"), HomeCardColor::fixed(kBlue600),
         HomeCardColor::fixed(kIndigo900),
         QStringLiteral("Mix up to six real dice, or jump into dedicated Craps and Cee-lo street games."),
         HomeMode::Dice},
        {QStringLiteral("duel"), QStringLiteral("Duel"), QStringLiteral("Head to Head"),
         QStringLiteral("⚡"), QStringLiteral("flash_on"), HomeCardColor::fixed(kRed600),
         HomeCardColor::fixed(kRed900),
         QStringLiteral("Two options enter, one option wins. Tap to push the puck — first to score "
                        "takes it!"),
         HomeMode::Duel},
        {QStringLiteral("bracket"), QStringLiteral("Bracket"), QStringLiteral("Tournament Picker"),
         QStringLiteral("🏆"), QStringLiteral("account_tree"), HomeCardColor::fixed(kDeepOrange600),
         HomeCardColor::fixed(kRed900),
         QStringLiteral("Put choices into a tournament bracket. Pick each matchup yourself or let "
                        "fate advance a champion."),
         HomeMode::Bracket},
        {QStringLiteral("time_wasters"), QStringLiteral("Time Wasters"), QStringLiteral("Brain Breaks"),
         QStringLiteral("🎮"), QStringLiteral("auto_awesome_mosaic"), HomeCardColor::fixed(kCyan600),
         HomeCardColor::fixed(kIndigo900),
         QStringLiteral("Tiny games for idle moments: Ostrelle, Lucky Ladder, and Match Cache."),
         HomeMode::TimeWasters},
    };
    return cards;
}

HomeCardTint HomeCardTint::of(const HomeCard& card, const QColor& primary, const QColor& secondary,
                              const QColor& tertiary) {
    const QColor first = card.first.resolve(primary, secondary, tertiary);
    const QColor second = card.second.resolve(primary, secondary, tertiary);
    HomeCardTint tint;
    // Opacity is set after mixing, so it does not depend on the alpha of either input. The mix
    // takes the resolved colour, not the stored one: the wheel card's first colour is the scheme's
    // primary, so both inputs of this mix are the same.
    tint.start = withAlpha(mixColors(first, primary, 0.28), 0.88);
    tint.end = withAlpha(mixColors(second, secondary, 0.34), 0.95);
    tint.shadow = withAlpha(mixColors(second, tertiary, 0.45), 0.32);
    return tint;
}

QString homeCardInfoLabel(const HomeCard& card) { return QStringLiteral("About ") + card.title; }

} // namespace velmora
