/*
 * Holds the fixed token table, which is built on the first call and then shared by reference.
 */
#include "app/minigames/match_cache/match_cache_token.h"

namespace velmora {

const std::array<MatchToken, 6>& matchTokens() {
    // The array size has to match the rows: a missing row would leave an empty token, and an extra
    // one would not compile.
    static const std::array<MatchToken, 6> tokens{{
        {QStringLiteral("tea"), QStringLiteral("\U0001F375"), QStringLiteral("Tea")},
        {QStringLiteral("book"), QStringLiteral("\U0001F4DA"), QStringLiteral("Book")},
        {QStringLiteral("arcade"), QStringLiteral("\U0001F3AE"), QStringLiteral("Arcade")},
        {QStringLiteral("museum"), QStringLiteral("\U0001F3A8"), QStringLiteral("Museum")},
        {QStringLiteral("market"), QStringLiteral("\U0001F6D2"), QStringLiteral("Market")},
        {QStringLiteral("park"), QStringLiteral("\U0001F333"), QStringLiteral("Park")},
    }};
    return tokens;
}

} // namespace velmora
