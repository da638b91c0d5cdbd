/*
 * Builds a fixed list of colour themes once and answers colour lookups against it. The first call
 * to cosmeticThemes() runs buildCatalogue(), which draws part of the first theme's colours from
 * the brand token table through brandColor() and the rest from literals; later calls return the
 * same vector. Colours travel as 0xAARRGGBB integers, and diceColor() turns one into a QColor at
 * the end. A token that can't be resolved surfaces as an exception from the call that triggered
 * the build.
 */
#include "app/services/cosmetic_theme.h"

#include "app/platform/errors.h"

#include <QRegularExpression>

#include <utility>

namespace velmora {
namespace {

// The function-local static is built on first use, so brandColor() works even while globals of
// another translation unit are still being initialised. The names happen to be in alphabetical
// order, but the lookup is a linear scan and doesn't depend on it.
const std::vector<std::pair<QString, QString>>& brandTokens() {
    static const std::vector<std::pair<QString, QString>> tokens{
        {QStringLiteral("accent"), QStringLiteral("#E08050")},
        {QStringLiteral("accent_hi"), QStringLiteral("#FFC247")},
        {QStringLiteral("bg"), QStringLiteral("#0A050A")},
        {QStringLiteral("danger"), QStringLiteral("#F44336")},
        {QStringLiteral("ink"), QStringLiteral("#FFFFFF")},
        {QStringLiteral("muted"), QStringLiteral("#B9A8B9")},
        {QStringLiteral("panel"), QStringLiteral("#222233")},
        {QStringLiteral("particle"), QStringLiteral("#E9C463")},
        {QStringLiteral("secondary"), QStringLiteral("#905090")},
        {QStringLiteral("surface"), QStringLiteral("#1A0F1A")},
        {QStringLiteral("tertiary"), QStringLiteral("#C07070")},
    };
    return tokens;
}

// The keys are the side counts themselves, so a lookup passes the number of sides unchanged. The
// four arguments share one type, so swapping two still compiles and only shows as wrongly coloured
// dice.
std::map<int, quint32> dice(quint32 d6, quint32 d8, quint32 d12, quint32 d20) {
    return {{6, d6}, {8, d8}, {12, d12}, {20, d20}};
}

// Entries are aggregate-initialised by position: five texts, nine colours from background to deep,
// the dice map, then the palette. Moving a field in CosmeticTheme without reordering these lists
// shifts values silently wherever the types agree. The push order is the order callers see, so a
// new theme belongs after classic.
std::vector<CosmeticTheme> buildCatalogue() {
    std::vector<CosmeticTheme> themes;
    // Seven of the nine main colours come from brand tokens, so an edit to the token table
    // recolours this theme. muted is a literal, 0xFF8A99A8, and differs from the "muted" token
    // (#B9A8B9). The palette holds twelve colours against eight in the other themes, so code that
    // cycles through a palette has to use its size.
    themes.push_back({QStringLiteral("classic"), QStringLiteral("Classic Ember"),
                      QStringLiteral("Warm coin glow and deep table shadows."),
                      QStringLiteral("🔥"), QStringLiteral("starter"),
                      brandColor(QStringLiteral("bg")), brandColor(QStringLiteral("accent")),
                      brandColor(QStringLiteral("secondary")),
                      brandColor(QStringLiteral("tertiary")),
                      brandColor(QStringLiteral("surface")),
                      brandColor(QStringLiteral("accent_hi")), 0xFF8A99A8,
                      brandColor(QStringLiteral("panel")), 0xFF071018,
                      dice(0xFF1565C0, 0xFF6A1B9A, 0xFFC62828, 0xFF2E7D32),
                      {0xFF3F51B5, 0xFFE91E63, 0xFF9C27B0, 0xFFFF9800, 0xFF009688, 0xFFFFC107,
                       0xFF00BCD4, 0xFF673AB7, 0xFF8BC34A, 0xFFF44336, 0xFF2196F3, 0xFFCDDC39}});
    // Surface and panel are the same colour here, and muted repeats secondary, so a view can't
    // count on those pairs to set two areas apart.
    themes.push_back({QStringLiteral("neon"), QStringLiteral("Neon Arcade"),
                      QStringLiteral("Electric cyan, violet cards, bright coin faces."),
                      QStringLiteral("💠"), QStringLiteral("arcade"), 0xFF030712, 0xFF25F4EE,
                      0xFFB55CFF, 0xFFFF4FD8, 0xFF10142A, 0xFF38F8FF, 0xFFB55CFF, 0xFF10142A,
                      0xFF020617, dice(0xFF16E4FF, 0xFFB55CFF, 0xFFFF4FD8, 0xFF7CFF6B),
                      {0xFF25F4EE, 0xFFFF4FD8, 0xFFB55CFF, 0xFFFFFF59, 0xFF34D399, 0xFFFF6B6B,
                       0xFF60A5FA, 0xFFFFB86C}});
    // The d6, d8 and d12 take secondary, tertiary and primary here, while the themes below use
    // primary, secondary and tertiary. The dice therefore can't be derived from the main colours
    // and are spelled out.
    themes.push_back({QStringLiteral("verdant"), QStringLiteral("Verdant Luck"),
                      QStringLiteral("Green table felt, gold highlights, forest coin shine."),
                      QStringLiteral("🍀"), QStringLiteral("casino"), 0xFF04100C, 0xFF61E294,
                      0xFF2D8F6F, 0xFFFFD166, 0xFF102019, 0xFFFFD166, 0xFF69D6A0, 0xFF163322,
                      0xFF04100C, dice(0xFF2D8F6F, 0xFFFFD166, 0xFF61E294, 0xFFD9485F),
                      {0xFF2D8F6F, 0xFFFFD166, 0xFF61E294, 0xFFD9485F, 0xFF1D4E89, 0xFFF9A03F,
                       0xFF7FB069, 0xFFB85C38}});
    themes.push_back({QStringLiteral("royal"), QStringLiteral("Royal Velvet"),
                      QStringLiteral("Plush violet, crown gold, and dramatic table lights."),
                      QStringLiteral("👑"), QStringLiteral("theme_pack"), 0xFF100615, 0xFFFFC857,
                      0xFF8B5CF6, 0xFFFF5C8A, 0xFF1B1026, 0xFFFFD979, 0xFFC4B5FD, 0xFF21152E,
                      0xFF09030D, dice(0xFFFFC857, 0xFF8B5CF6, 0xFFFF5C8A, 0xFF38D9C3),
                      {0xFFFFC857, 0xFF8B5CF6, 0xFFFF5C8A, 0xFF38D9C3, 0xFFEF4444, 0xFF6D28D9,
                       0xFFFFA726, 0xFF22C55E}});
    // Tags group themes and aren't unique: "calm" also appears on sakura and frost.
    themes.push_back({QStringLiteral("ocean"), QStringLiteral("Ocean Glass"),
                      QStringLiteral("Sea glass blues, coral sparks, clean coin shimmer."),
                      QStringLiteral("🌊"), QStringLiteral("calm"), 0xFF031018, 0xFF45D4FF,
                      0xFF2DD4BF, 0xFFFF7A66, 0xFF0A1E28, 0xFF8BE9FD, 0xFFFFA384, 0xFF0D2A36,
                      0xFF020B10, dice(0xFF45D4FF, 0xFF2DD4BF, 0xFFFF7A66, 0xFFB9FBC0),
                      {0xFF45D4FF, 0xFF2DD4BF, 0xFFFF7A66, 0xFF7C3AED, 0xFFFDE047, 0xFF0891B2,
                       0xFFFB7185, 0xFF4ADE80}});
    themes.push_back({QStringLiteral("prism"), QStringLiteral("Prism Pop"),
                      QStringLiteral("Bright toy-box colors for maximal decision energy."),
                      QStringLiteral("🪩"), QStringLiteral("playful"), 0xFF090A12, 0xFFFF6B9D,
                      0xFF4ECDC4, 0xFFFFD93D, 0xFF171727, 0xFFFFD93D, 0xFF4ECDC4, 0xFF202033,
                      0xFF05050B, dice(0xFFFF6B9D, 0xFF4ECDC4, 0xFFFFD93D, 0xFF7B61FF),
                      {0xFFFF6B9D, 0xFF4ECDC4, 0xFFFFD93D, 0xFF7B61FF, 0xFFFF8A3D, 0xFF2AD66F,
                       0xFF38BDF8, 0xFFFF4D6D}});
    themes.push_back({QStringLiteral("midnight"), QStringLiteral("Midnight Gold"),
                      QStringLiteral("Black-tie navy, champagne gold, velvet table drama."),
                      QStringLiteral("🌌"), QStringLiteral("luxury"), 0xFF05070F, 0xFFE8C468,
                      0xFF3E5C82, 0xFF9DB4D4, 0xFF0D1322, 0xFFF2D488, 0xFF8FA3BC, 0xFF131B2E,
                      0xFF030509, dice(0xFFE8C468, 0xFF3E5C82, 0xFF9DB4D4, 0xFFD45D79),
                      {0xFFE8C468, 0xFF3E5C82, 0xFF9DB4D4, 0xFFD45D79, 0xFF5D8A6E, 0xFF8A6DB8,
                       0xFFC9894A, 0xFF4A7A8C}});
    themes.push_back({QStringLiteral("sakura"), QStringLiteral("Sakura Drift"),
                      QStringLiteral("Petal pinks over plum dusk with a soft spring glow."),
                      QStringLiteral("🌸"), QStringLiteral("calm"), 0xFF140810, 0xFFFF9EBB,
                      0xFFB7749A, 0xFFFFD7E4, 0xFF221019, 0xFFFFC2D4, 0xFFC9A0B8, 0xFF2A141F,
                      0xFF0B0409, dice(0xFFFF9EBB, 0xFFB7749A, 0xFFFFD7E4, 0xFF9ED6A8),
                      {0xFFFF9EBB, 0xFFB7749A, 0xFFFFD7E4, 0xFF9ED6A8, 0xFFD4A24E, 0xFF8E7CC3,
                       0xFFE2637E, 0xFF6FA8B8}});
    themes.push_back({QStringLiteral("volt"), QStringLiteral("Volt Surge"),
                      QStringLiteral("Acid lime and live-wire yellow on midnight asphalt."),
                      QStringLiteral("⚡"), QStringLiteral("arcade"), 0xFF090C04, 0xFFC6FF3E,
                      0xFF5A8A1E, 0xFFFFE94A, 0xFF131A0A, 0xFFDFFF6E, 0xFF9AA68A, 0xFF18220E,
                      0xFF040602, dice(0xFFC6FF3E, 0xFF5A8A1E, 0xFFFFE94A, 0xFF3ED6C8),
                      {0xFFC6FF3E, 0xFF5A8A1E, 0xFFFFE94A, 0xFF3ED6C8, 0xFFFF7A3E, 0xFF8AC6FF,
                       0xFFD84AFF, 0xFF4AFF88}});
    // U+2744 is drawn as a plain text symbol by default; U+FE0F after it asks for the emoji form.
    themes.push_back({QStringLiteral("frost"), QStringLiteral("Arctic Frost"),
                      QStringLiteral("Glacier blues and clean ice light for cool-headed calls."),
                      QStringLiteral("\u2744\uFE0F"), QStringLiteral("calm"), 0xFF060C14,
                      0xFFA8E0FF, 0xFF4E88B8, 0xFFE4F4FF, 0xFF0E1826, 0xFFC8ECFF, 0xFF8FA8BE,
                      0xFF142334, 0xFF02060C, dice(0xFFA8E0FF, 0xFF4E88B8, 0xFFE4F4FF, 0xFF7ED8C0),
                      {0xFFA8E0FF, 0xFF4E88B8, 0xFFE4F4FF, 0xFF7ED8C0, 0xFFB8A8E8, 0xFF5E9E7E,
                       0xFFE8B0C0, 0xFF4EC0E8}});
    return themes;
}

} // namespace

// Uses find() because operator[] isn't available on a const map and would insert missing sizes.
// With the classic theme, 20 gives 0xFF2E7D32, while 10 has no entry and gets the d6 colour
// 0xFF1565C0.
quint32 CosmeticTheme::diceColorValue(int sides) const {
    if (const auto it = diceColors.find(sides); it != diceColors.end()) {
        return it->second;
    }
    if (const auto it = diceColors.find(6); it != diceColors.end()) {
        return it->second;
    }
    // Reached only when the map has no 6 either, which can't happen for maps made by dice().
    return 0xFF1565C0;
}

// fromRgba() keeps the alpha byte; the QColor constructor taking a QRgb would ignore it.
QColor CosmeticTheme::diceColor(int sides) const {
    return QColor::fromRgba(diceColorValue(sides));
}

// Token names are compared case-sensitively. A name whose text fails the pattern is passed over
// and ends in the same exception as an unknown name.
quint32 brandColor(const QString& token) {
    static const QRegularExpression pattern(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    for (const auto& [name, text] : brandTokens()) {
        if (name == token && pattern.match(text).hasMatch()) {
            // The pattern has already guaranteed six hex digits, so toUInt() needs no error flag.
            // "#E08050" loses its "#", parses to 0xE08050 and becomes 0xFFE08050.
            return 0xFF000000u | text.mid(1).toUInt(nullptr, 16);
        }
    }
    throw StateError("Invalid generated brand color token: " + token.toStdString());
}

// Initialisation of the static is thread-safe, and if buildCatalogue() throws, the next call tries
// again. The vector isn't changed afterwards, so references to its themes stay valid while the
// program runs.
const std::vector<CosmeticTheme>& cosmeticThemes() {
    static const std::vector<CosmeticTheme> themes = buildCatalogue();
    return themes;
}

} // namespace velmora
