/*
 * Turns a catalogue name into the short text drawn on a slice. The work starts in forFace: concise
 * drops a leading verb phrase from a long name, slashes and runs of whitespace become single
 * spaces, and text still over the limit for the slice count is cut, between words where possible.
 * Lengths are UTF-16 code units, as QString counts them.
 */
#include "app/wheel/wheel_face_label.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace velmora {
namespace {

constexpr int kConciseKeepLength = 14;
constexpr int kConciseMinRemainder = 4;
const QString kEllipsis = QStringLiteral("\u2026");

const std::array<QRegularExpression, 8>& verbPhrases() {
    static const auto options = QRegularExpression::CaseInsensitiveOption;
    static const std::array<QRegularExpression, 8> patterns{
        QRegularExpression(QStringLiteral("^visit an? "), options),
        QRegularExpression(QStringLiteral("^visit the "), options),
        QRegularExpression(QStringLiteral("^go to an? "), options),
        QRegularExpression(QStringLiteral("^go to the "), options),
        QRegularExpression(QStringLiteral("^take an? "), options),
        QRegularExpression(QStringLiteral("^attend an? "), options),
        QRegularExpression(QStringLiteral("^try an? "), options),
        QRegularExpression(QStringLiteral("^check out "), options),
    };
    return patterns;
}

// Cuts to at most `count` code units without splitting a surrogate pair.
QString leftWhole(const QString& text, int count) {
    if (count <= 0) {
        return {};
    }
    // A low surrogate at the cut means its high half would be the last unit kept, so the cut moves
    // back one and drops the whole character.
    if (count < text.size() && text.at(count).isLowSurrogate()) {
        --count;
    }
    return text.left(count);
}

} // namespace

QString WheelFaceLabel::concise(const QString& label) {
    const QString trimmed = label.trimmed();
    if (trimmed.size() <= kConciseKeepLength) {
        return trimmed;
    }
    for (const QRegularExpression& pattern : verbPhrases()) {
        const QRegularExpressionMatch match = pattern.match(trimmed);
        if (!match.hasMatch()) {
            continue;
        }
        const QString rest = trimmed.mid(match.capturedLength());
        if (rest.size() < kConciseMinRemainder) {
            return trimmed;
        }
        // Only the first letter is raised: "Visit the old Mill" becomes "Old Mill".
        return rest.left(1).toUpper() + rest.mid(1);
    }
    return trimmed;
}

int WheelFaceLabel::limitFor(int sliceCount) {
    if (sliceCount <= 6) {
        return 16;
    }
    if (sliceCount <= 8) {
        return 13;
    }
    if (sliceCount <= 12) {
        return 10;
    }
    return 8;
}

QString WheelFaceLabel::forFace(const QString& label, int sliceCount) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QString text = concise(label);
    // Slashes go first so the next step can merge the spaces they leave; the split below needs
    // single spaces to yield no empty words.
    text.replace(QLatin1Char('/'), QLatin1Char(' '));
    text.replace(whitespace, QStringLiteral(" "));
    text = text.trimmed();
    const int limit = limitFor(sliceCount);
    if (text.size() <= limit) {
        return text;
    }
    QStringList taken;
    int length = 0;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        // The extra 1 is the joining space. With a limit of 13, "Botanical gardens tour" stops at
        // 9 + 1 + 7 = 17 and keeps "Botanical".
        const int next = taken.isEmpty() ? static_cast<int>(word.size())
                                         : length + 1 + static_cast<int>(word.size());
        if (next > limit) {
            break;
        }
        taken << word;
        length = next;
    }
    if (!taken.isEmpty()) {
        return taken.join(QLatin1Char(' ')) + kEllipsis;
    }
    // Reached when the first word alone is over the limit. One place is kept for the ellipsis, so
    // at a limit of 8 "Planetarium" becomes "Planeta" and the mark.
    return leftWhole(text, limit - 1) + kEllipsis;
}

} // namespace velmora
