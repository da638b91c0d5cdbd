/*
 * Splits a text into emoji and ordinary runs by walking its grapheme clusters and merging
 * neighbours of the same kind. Each cluster is searched for code points that mark an emoji, and
 * failing that is judged by its first character. Starts and lengths count UTF-16 units, so they
 * can serve directly as text layout ranges.
 */
#include "app/ui/effects/emoji_runs.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace velmora::effects {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Characters below U+1F000 whose default presentation is emoji.
constexpr std::array<Range, 33> kBmpEmojiPresentation{{
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
}};

// The wide range also covers the regional indicators U+1F1E6 to U+1F1FF, which is how flags come
// to count as emoji.
bool hasEmojiPresentation(char32_t c) {
    if (c >= 0x1F000 && c <= 0x1FAFF) {
        return true;
    }
    return std::any_of(kBmpEmojiPresentation.begin(), kBmpEmojiPresentation.end(),
                       [c](const Range& r) { return c >= r.first && c <= r.last; });
}

} // namespace

bool isEmojiCluster(QStringView cluster) {
    const QList<uint> codes = cluster.toUcs4();
    if (codes.isEmpty()) {
        return false;
    }
    for (const uint c : codes) {
        // Emoji variation selector, keycap, zero-width joiner, tag characters.
        if (c == 0xFE0F || c == 0x20E3 || c == 0x200D || (c >= 0xE0020 && c <= 0xE007F)) {
            return true;
        }
    }
    return hasEmojiPresentation(static_cast<char32_t>(codes.first()));
}

QList<EmojiRun> splitEmojiRuns(const QString& text) {
    QList<EmojiRun> runs;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder returns -1 when no boundary is left. Taking the rest of the text then keeps
        // the loop moving forward, so it ends.
        if (end < 0 || end <= start) {
            end = text.size();
        }
        const bool emoji = isEmojiCluster(QStringView(text).mid(start, end - start));
        if (!runs.isEmpty() && runs.last().emoji == emoji) {
            // For "a", U+26A1, U+1F600, "b" the runs are {0, 1, false}, {1, 3, true} and {4, 1,
            // false}: the second emoji is a surrogate pair and adds 2.
            runs.last().length += end - start;
        } else {
            runs.append({start, end - start, emoji});
        }
        start = end;
    }
    return runs;
}

} // namespace velmora::effects
