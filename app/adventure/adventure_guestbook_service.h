#pragma once

#include "app/adventure/adventure_guestbook_entry.h"
#include "app/adventure/adventure_time.h"
#include "app/services/history_write_queue.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <vector>

namespace velmora {

// What a new memory is made of; the service trims, cuts and clamps it.
struct AdventureGuestbookDraft {
    QString placeId{};
    QString placeName{};
    QString note{};
    QString displayName = QStringLiteral("Guest");
    int rating = 5;
};

// Private travel memories of every place in one JSON array under one
// preferences key, newest first, at most 100. Entry ids are derived from the
// content; malformed ids are repaired (and the store rewritten) when read.
// Stored text that does not decode reads as an empty guestbook. A failed
// store read raises ChannelFailure and a change whose read failed writes
// nothing. Operations of one service take turns, so overlapping ones keep
// each other's changes.
class AdventureGuestbookService {
public:
    struct Keys {
        static inline const QString entries = QStringLiteral("adventure_guestbook_entries_v1");
    };
    static constexpr int kMaxEntries = 100;
    static constexpr int kMaxDisplayName = 32;
    static constexpr int kMaxNote = 240;
    static inline const QString kIdPrefix = QStringLiteral("adventure-note-v1-");

    explicit AdventureGuestbookService(AdventureClock clock = adventureSystemNow);

    // The memories of one place, newest first.
    QCoro::Task<std::vector<AdventureGuestbookEntry>> entriesFor(QString placeId,
                                                                 QString placeName);
    // Stores the memory first and returns it. Fails with
    // AdventureGuestbookException for a blank place name or a blank note.
    QCoro::Task<AdventureGuestbookEntry> add(AdventureGuestbookDraft draft);
    // Removes every memory with this id.
    QCoro::Task<void> remove(QString entryId);

    // "place:<trimmed id>" when the id is set, else "name:" and the name
    // trimmed, lower-cased, with runs of white space as one space.
    static QString placeKey(const QString& placeId, const QString& placeName);
    // The id over the canonical JSON of the six content fields of `fields` (a
    // JSON object; missing members count as empty, the rating is clamped).
    static QString stableEntryId(const nlohmann::ordered_json& fields);
    static bool isValidEntryId(const QString& id);

    // The stored text decoded, repaired and capped; no I/O.
    struct Decoded {
        std::vector<AdventureGuestbookEntry> entries;
        bool repaired = false;
    };
    static Decoded decode(const std::optional<QString>& storedText);

private:
    static QCoro::Task<std::vector<AdventureGuestbookEntry>> readAll();
    static QCoro::Task<void> writeAll(const std::vector<AdventureGuestbookEntry>& entries);

    // Shared with running operations, which may outlive the service when its
    // screen closes meanwhile.
    struct State {
        AdventureClock clock;
        HistoryWriteQueue queue;
    };
    std::shared_ptr<State> _state;
};

} // namespace velmora
