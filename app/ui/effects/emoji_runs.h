#pragma once

#include <QList>
#include <QString>

namespace velmora::effects {

// A stretch of text that is either all emoji clusters or all ordinary text.
struct EmojiRun {
    qsizetype start = 0;
    qsizetype length = 0;
    bool emoji = false;
    bool operator==(const EmojiRun&) const = default;
};

// Whether one grapheme cluster is drawn as an emoji: it asks for emoji
// presentation (U+FE0F, a keycap, a ZWJ sequence, a tag sequence), is a
// flag, or starts with a character whose default presentation is emoji.
bool isEmojiCluster(QStringView cluster);

// Splits text into alternating runs along grapheme cluster boundaries.
QList<EmojiRun> splitEmojiRuns(const QString& text);

} // namespace velmora::effects
