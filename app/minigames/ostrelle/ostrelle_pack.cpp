/*
 * Builds the fixed table of three symbol packs and draws symbols from them. Labels and emojis sit
 * in two parallel arrays, and symbolAt() joins them by position, so both must keep the same order.
 * symbolsFor() shuffles positions rather than items and passes each one it takes through
 * symbolAt(). Positions run from 0 to 8; a bad position or count throws ArgumentError.
 */
#include "app/minigames/ostrelle/ostrelle_pack.h"

#include "app/platform/errors.h"
#include "app/tactile/seeded_shuffle.h"

namespace velmora {

// The range is checked before the cast because a negative position would become a huge index, and
// operator[] on the arrays checks nothing.
OstrelleSymbol OstrellePack::symbolAt(int position) const {
    if (position < 0 || position >= kItemCount) {
        throw ArgumentError("position", "pack position must be 0 to 8");
    }
    const auto index = static_cast<std::size_t>(position);
    return OstrelleSymbol{emojis[index], labels[index]};
}

QList<OstrelleSymbol> OstrellePack::symbolsFor(int count, SeededRandom& random) const {
    if (count < 0 || count > kItemCount) {
        throw ArgumentError("count", "symbol count must be 0 to 9");
    }
    // All nine positions are shuffled whatever the count, so the draw on the generator does not
    // depend on it. If the shuffle starts 4, 0, 7, the snacks pack with count 2 gives Curry, then
    // Ramen. A count of 0 still shuffles and returns an empty list.
    std::array<int, kItemCount> positions{};
    for (int i = 0; i < kItemCount; ++i) {
        positions[static_cast<std::size_t>(i)] = i;
    }
    shuffleInPlace(positions, random);
    QList<OstrelleSymbol> symbols;
    symbols.reserve(count);
    for (int i = 0; i < count; ++i) {
        symbols.append(symbolAt(positions[static_cast<std::size_t>(i)]));
    }
    return symbols;
}

const std::array<OstrellePack, 3>& ostrellePacks() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Each entry lists id, name, labels, then emojis.
    static const std::array<OstrellePack, 3> packs{{
        {QStringLiteral("snacks"),
         QStringLiteral("Snack Quest"),
         {QStringLiteral("Ramen"), QStringLiteral("Tacos"), QStringLiteral("Pizza"),
          QStringLiteral("Burger"), QStringLiteral("Curry"), QStringLiteral("Pho"),
          QStringLiteral("Sushi"), QStringLiteral("Gelato"), QStringLiteral("Tea")},
         {QStringLiteral("\U0001F35C"), QStringLiteral("\U0001F374"), QStringLiteral("\U0001F355"),
          QStringLiteral("\U0001F354"), QStringLiteral("\U0001F35B"), QStringLiteral("\U0001F372"),
          QStringLiteral("\U0001F363"), QStringLiteral("\U0001F366"), QStringLiteral("\u2615")}},
        {QStringLiteral("adventure"),
         QStringLiteral("Tiny Adventure"),
         {QStringLiteral("Tea Garden"), QStringLiteral("Bookstore"), QStringLiteral("Arcade"),
          QStringLiteral("Museum"), QStringLiteral("Market"), QStringLiteral("Park Walk"),
          QStringLiteral("Boat Ride"), QStringLiteral("Jazz Club"), QStringLiteral("Bakery")},
         {QStringLiteral("\U0001F375"), QStringLiteral("\U0001F4DA"), QStringLiteral("\U0001F3AE"),
          QStringLiteral("\U0001F3A8"), QStringLiteral("\U0001F6D2"), QStringLiteral("\U0001F333"),
          QStringLiteral("\u26F5"), QStringLiteral("\U0001F3B5"), QStringLiteral("\U0001F35E")}},
        {QStringLiteral("moods"),
         QStringLiteral("Mood Mix"),
         {QStringLiteral("Cozy"), QStringLiteral("Bold"), QStringLiteral("Weird"),
          QStringLiteral("Calm"), QStringLiteral("Bright"), QStringLiteral("Spicy"),
          QStringLiteral("Curious"), QStringLiteral("Fancy"), QStringLiteral("Silly")},
         {QStringLiteral("\U0001F60A"), QStringLiteral("\u26A1"), QStringLiteral("\U0001F300"),
          QStringLiteral("\U0001F60C"), QStringLiteral("\u2600\uFE0F"),
          QStringLiteral("\U0001F525"), QStringLiteral("\U0001F50E"), QStringLiteral("\U0001F48E"),
          QStringLiteral("\U0001F388")}},
    }};
    return packs;
}

} // namespace velmora
