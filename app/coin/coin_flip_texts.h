/*
 * Holds the coin screen's wording and derives its labels from two inputs, the flipping flag and
 * the status text. The status strings double as state: the functions compare against them, so a
 * status must be set from these constants and not from a retyped or altered text.
 */
#pragma once

#include <QString>

namespace velmora::coin_texts {

inline const QString kTitle = QStringLiteral("Coin Flip");
inline const QString kReady = QStringLiteral("Tap or Swipe");
inline const QString kHeads = QStringLiteral("HEADS");
inline const QString kTails = QStringLiteral("TAILS");
inline const QString kFlipAgain = QStringLiteral("Flip Again");
inline const QString kDecisionType = QStringLiteral("coin");
inline constexpr int kOptionCount = 2;
inline const QString kAbandonedStage = QStringLiteral("flipping");
inline const QString kRoomUnavailable =
    QStringLiteral("The coin room could not be loaded, so the coin cannot be flipped.");

// Returns the same constants that resultShown() compares with, so a drawn face is recognised as a
// result.
inline QString resultText(bool heads) { return heads ? kHeads : kTails; }
inline QString faceAsset(bool heads) {
    return heads ? QStringLiteral(":/assets/heads.png") : QStringLiteral(":/assets/tails.png");
}

// A result is shown when no flip runs and the status names a face.
inline bool resultShown(bool flipping, const QString& status) {
    return !flipping && (status == kHeads || status == kTails);
}

inline QString stageLabel(bool flipping, const QString& status) {
    // Tested first, so a running flip wins over whatever the status says.
    if (flipping) {
        return QStringLiteral("Coin flipping");
    }
    if (resultShown(flipping, status)) {
        return QStringLiteral("Result ") + status +
               QStringLiteral(". Flick to toss the coin around, or use the Flip Again button below.");
    }
    return QStringLiteral("Tap or flick up to flip coin");
}

inline QString hint(bool flipping, const QString& status) {
    if (flipping) {
        return QStringLiteral("Fate is in the air...");
    }
    if (resultShown(flipping, status)) {
        return QStringLiteral("Toss the coin around, or flip again.");
    }
    // An empty status ends here too, so after a failed flip the user is invited to try again.
    return QStringLiteral("Tap for a hop. Pull down and release, or swipe up - harder means higher.");
}

} // namespace velmora::coin_texts
