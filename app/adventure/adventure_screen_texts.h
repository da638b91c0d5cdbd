/*
 * Holds the adventure screen's and the guestbook sheet's fixed texts as shared string constants,
 * plus two functions that build a notice around a destination. The constants are inline, so each
 * source file that includes this header refers to the same object instead of its own copy.
 * QStringLiteral lays the characters out at compile time, so copying a constant does not copy its
 * text. Nothing here chooses between texts; that is left to the code that reads them.
 */
#pragma once

#include <QString>

// The adventure screen's own words, as the user reads them.
namespace velmora::adventure_texts {

inline const QString kTitle = QStringLiteral("Adventure Mode");
inline const QString kSavedTooltip = QStringLiteral("Saved adventures");
inline const QString kGuestbookTooltip = QStringLiteral("Open guestbook");
// The capitals are part of the text itself, here and in the other upper-case labels. The fate
// level names differ: they are stored in mixed case and turned into capitals at run time.
inline const QString kIntroTitle = QStringLiteral("WHERE SHOULD FATE TAKE YOU?");
inline const QString kIntroText = QStringLiteral(
    "Name a destination. Velmora scouts real local spots, adds a few wild cards, and lets fate choose.");
inline const QString kHeroLabel = QStringLiteral("Adventure compass scouting local places");
inline const QString kFieldLabel = QStringLiteral("City or destination");
inline const QString kFieldHint = QStringLiteral("e.g. Kyoto, Japan");
inline const QString kClearTooltip = QStringLiteral("Clear location");
inline const QString kRecentLabel = QStringLiteral("RECENT");
inline const QString kPoweredBy = QStringLiteral("Powered by Google");
inline const QString kManualReady = QStringLiteral("MANUAL READY");
inline const QString kTuningTitle = QStringLiteral("TUNE THE ADVENTURE");
inline const QString kVibeLabel = QStringLiteral("WHAT SOUNDS GOOD?");
inline const QString kCompanyLabel = QStringLiteral("WHO IS GOING?");
inline const QString kFateLabel = QStringLiteral("FATE LEVEL");
inline const QString kScoutTitle = QStringLiteral("LOCAL SCOUT");
// Ends in the single ellipsis character, while kFinding ends in three plain dots. A comparison or
// a test has to use the same form.
inline const QString kScouting = QStringLiteral("Finding nearby favorites…");
inline const QString kNoPlaces = QStringLiteral(
    "Curated wild cards are ready. Local picks appear when scouting is available.");
inline const QString kPlaceDetails = QStringLiteral("Place details · Google");
inline const QString kSaveFavorite = QStringLiteral("Save favorite");
inline const QString kRemoveFavorite = QStringLiteral("Remove favorite");
inline const QString kFind = QStringLiteral("FIND ADVENTURE");
inline const QString kFinding = QStringLiteral("SCOUTING...");
inline const QString kSavedHeading = QStringLiteral("SAVED ADVENTURES");
inline const QString kNoSaved = QStringLiteral("Tap a heart while scouting to build your adventure stash.");

inline const QString kEnterCity = QStringLiteral("Please enter a City");
inline const QString kChooseDestination = QStringLiteral("Choose a destination first");
inline const QString kUnableToOpenMaps = QStringLiteral("Unable to open maps");

inline const QString kWheelShareTitle = QStringLiteral("Adventure Pick");

// The notices under the field; the destination sits in typographic quotes.
inline QString noMatchNotice(const QString& destination) {
    // Fills the one %1 marker, so "Kyoto" gives “Kyoto” is still ready. The inserted text is not
    // scanned again: a destination that itself contains %1 appears as typed. An empty destination
    // leaves an empty pair of quotes.
    return QStringLiteral("No live match found. “%1” is still ready as a manual destination.")
        .arg(destination);
}
inline QString offlineNotice(const QString& destination) {
    // Shares its second sentence with noMatchNotice, so a change of wording belongs in both.
    return QStringLiteral("Live place suggestions are offline. “%1” is still ready as a manual destination.")
        .arg(destination);
}

// The guestbook sheet.
inline const QString kGuestbookHeading = QStringLiteral("VELMORA GUESTBOOK");
// This is a promise to the user. A change that stores or sends guestbook entries elsewhere has to
// change this text too.
inline const QString kGuestbookPrivacy = QStringLiteral("Your private travel memories · saved only on this device");
inline const QString kNameLabel = QStringLiteral("Name or nickname (optional)");
inline const QString kNoteLabel = QStringLiteral("What should future-you remember?");
inline const QString kRatingLabel = QStringLiteral("VIBE");
inline const QString kSave = QStringLiteral("SAVE");
inline const QString kFirstMemory = QStringLiteral("First adventure here? Leave future-you a clue.");
inline const QString kDeleteMemory = QStringLiteral("Delete memory");
inline const QString kShareMemoryTitle = QStringLiteral("Adventure Memory");
inline const QString kShareMemoryLabel = QStringLiteral("Share memory");

} // namespace velmora::adventure_texts
