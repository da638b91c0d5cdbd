#pragma once

#include "app/services/history_entry.h"
#include "app/services/history_timestamp.h"
#include "app/services/history_write_queue.h"

#include <QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// The decision history: the newest 50 entries as one JSON array under
// `history_entries` in the preferences store. Entries carry content-derived
// ids and are repaired when read. Writers (addEntry, clear, and a read that
// repairs) take turns, so overlapping writes keep every entry.
class HistoryService {
public:
    static inline const QString kEntriesKey = QStringLiteral("history_entries");
    static constexpr int kMaxEntries = 50;

    static HistoryService& instance();
    // Tests put their own service in place; nullptr restores the process-wide one.
    static void setInstance(HistoryService* service);

    using Clock = std::function<HistoryTime()>;
    explicit HistoryService(Clock clock = systemClock);

    // Prepends an entry and keeps the newest 50. Fails (ChannelFailure) when
    // the store cannot be read or written; stored text that is not a JSON
    // array is replaced.
    QCoro::Task<void> addEntry(QString type, QString result,
                               std::optional<QStringList> options = std::nullopt);
    // Newest first. Never fails: an unreadable store reads as empty.
    QCoro::Task<std::vector<HistoryEntry>> getEntries();
    QCoro::Task<void> clear();

    static HistoryTime systemClock();

private:
    // Reads and repairs; a failed read propagates, a failed repair write does
    // not (the repaired entries are returned and stored with the next write).
    QCoro::Task<std::vector<HistoryEntry>> _readEntries();
    QCoro::Task<void> _writeEntries(const std::vector<HistoryEntry>& entries);

    Clock _clock;
    HistoryWriteQueue _queue;
};

// The stored text decoded and repaired; no I/O. `repaired` tells whether any
// id had to be replaced (only then is the list written back).
struct DecodedHistory {
    std::vector<HistoryEntry> entries;
    bool repaired = false;
};
DecodedHistory decodeHistory(const std::string& storedText);
std::string encodeHistory(const std::vector<HistoryEntry>& entries);

} // namespace velmora
