/*
 * Keeps all memories in one JSON list that every change reads, edits and writes back whole.
 * Operations first wait for their turn in the shared queue, then call readAll, which decodes the
 * text and saves any repaired ids. readAll and writeAll do not queue themselves, so they may be
 * called only while a turn is held. Each operation copies the shared state before its first
 * suspension and uses no member through the service object afterwards, which lets it finish after
 * the service is gone.
 */
#include "app/adventure/adventure_guestbook_service.h"

#include "app/adventure/adventure_guestbook_exception.h"
#include "app/adventure/adventure_json.h"
#include "app/platform/preferences_store.h"
#include "app/services/history_canonical_json.h"

#include <QCryptographicHash>
#include <QDebug>

namespace velmora {
namespace {

using nlohmann::ordered_json;

// Cut to n UTF-16 units, never through the middle of a surrogate pair: half a
// character would be stored as a replacement mark.
QString truncated(const QString& text, qsizetype n) {
    if (text.size() <= n) {
        return text;
    }
    qsizetype end = n;
    // With n = 32 and a pair at units 31 and 32, the cut moves to 31 and drops the whole
    // character. Reading at(end) is in range because the text is longer than n here.
    if (end > 0 && text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate()) {
        --end;
    }
    return text.left(end);
}

bool isLowerHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
}

} // namespace

AdventureGuestbookService::AdventureGuestbookService(AdventureClock clock)
    : _state(std::make_shared<State>()) {
    _state->clock = std::move(clock);
}

// The id takes precedence, so a memory saved with an id is not found by the name alone, nor the
// other way round.
QString AdventureGuestbookService::placeKey(const QString& placeId, const QString& placeName) {
    const QString id = placeId.trimmed();
    if (!id.isEmpty()) {
        return QStringLiteral("place:") + id;
    }
    return QStringLiteral("name:") + placeName.toLower().simplified();
}

QString AdventureGuestbookService::stableEntryId(const ordered_json& fields) {
    using adventure_json::member;
    using adventure_json::textMember;
    ordered_json canonical = ordered_json::object();
    // These members, the rating and the time make up the id; the old id stays out. Changing the
    // set or the way a value is written changes every id derived later.
    for (const char* key : {"place_key", "place_name", "display_name", "note"}) {
        canonical[key] = textMember(fields, key).toStdString();
    }
    // Clamped first, so ratings 9 and 5 give the same id for otherwise equal content.
    canonical["rating"] = AdventureGuestbookEntry::clampRating(member(fields, "rating"));
    canonical["created_at"] = textMember(fields, "created_at").toStdString();
    const std::string text = canonicalJson(canonical);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256);
    return kIdPrefix + QString::fromLatin1(digest.toHex());
}

bool AdventureGuestbookService::isValidEntryId(const QString& id) {
    // 64 is the length of a SHA-256 digest in hex. Only the form is checked, not whether the
    // digest fits the content.
    if (!id.startsWith(kIdPrefix) || id.size() != kIdPrefix.size() + 64) {
        return false;
    }
    return std::all_of(id.cbegin() + kIdPrefix.size(), id.cend(), isLowerHex);
}

AdventureGuestbookService::Decoded
AdventureGuestbookService::decode(const std::optional<QString>& storedText) {
    Decoded decoded;
    for (const ordered_json& object : adventure_json::decodeObjectList(storedText)) {
        AdventureGuestbookEntry entry = AdventureGuestbookEntry::fromJson(object);
        if (!isValidEntryId(entry.id)) {
            // Hashes the stored object, not the parsed entry: a bad time counts as its stored text
            // and a missing display name as empty, not as the epoch and "Guest". The same stored
            // object therefore gives the same id on each read.
            entry.id = stableEntryId(object);
            decoded.repaired = true;
        }
        // Entries without a place key or a note are skipped. They leave the store with the next
        // write, which may be the repair itself.
        if (entry.id.isEmpty() || entry.placeKey.isEmpty() || entry.note.isEmpty()) {
            continue;
        }
        decoded.entries.push_back(std::move(entry));
        // Counts kept entries only. The list is newest first, so stopping here drops the oldest.
        if (decoded.entries.size() == std::size_t(kMaxEntries)) {
            break;
        }
    }
    return decoded;
}

QCoro::Task<std::vector<AdventureGuestbookEntry>> AdventureGuestbookService::readAll() {
    // Stays outside the try: a failed read must reach the caller before it writes, since going on
    // with an empty list would overwrite every stored memory.
    const auto stored = co_await PreferencesStore::instance().getString(Keys::entries);
    Decoded decoded = decode(stored);
    if (decoded.repaired) {
        try {
            co_await writeAll(decoded.entries);
        } catch (const std::exception& error) {
            // The entries are still good; the next read repairs them again.
            qWarning().noquote() << QStringLiteral("[AdventureGuestbook] repair not saved: %1")
                                        .arg(QString::fromUtf8(error.what()));
        }
    }
    co_return std::move(decoded.entries);
}

QCoro::Task<void>
AdventureGuestbookService::writeAll(const std::vector<AdventureGuestbookEntry>& entries) {
    ordered_json list = ordered_json::array();
    for (const AdventureGuestbookEntry& entry : entries) {
        list.push_back(entry.toJson());
    }
    co_await PreferencesStore::instance().setString(Keys::entries,
                                                    adventure_json::encodeArray(list));
}

QCoro::Task<std::vector<AdventureGuestbookEntry>>
AdventureGuestbookService::entriesFor(QString placeId, QString placeName) {
    const std::shared_ptr<State> state = _state;
    const QString key = placeKey(placeId, placeName);
    // A read may repair and write, so it waits for its turn like a change.
    const auto turn = co_await state->queue.enter();
    std::vector<AdventureGuestbookEntry> matching;
    for (AdventureGuestbookEntry& entry : co_await readAll()) {
        if (entry.placeKey == key) {
            matching.push_back(std::move(entry));
        }
    }
    co_return matching;
}

QCoro::Task<AdventureGuestbookEntry> AdventureGuestbookService::add(AdventureGuestbookDraft draft) {
    const QString placeName = draft.placeName.trimmed();
    const QString note = draft.note.trimmed();
    // Both checks come before the clock and the queue, so a rejected draft neither waits nor
    // touches the store. The exception reaches the caller when it awaits the task.
    if (placeName.isEmpty()) {
        throw AdventureGuestbookException(AdventureGuestbookException::kNoDestination);
    }
    if (note.isEmpty()) {
        throw AdventureGuestbookException(AdventureGuestbookException::kNoNote);
    }
    const std::shared_ptr<State> state = _state;
    // Taken before waiting, so the time is that of the request and not of the write.
    const AdventureTime now = state->clock();
    QString displayName = truncated(draft.displayName.trimmed(), kMaxDisplayName);
    if (displayName.isEmpty()) {
        displayName = QStringLiteral("Guest");
    }
    ordered_json fields = ordered_json::object();
    fields["place_key"] = placeKey(draft.placeId, placeName).toStdString();
    fields["place_name"] = placeName.toStdString();
    fields["display_name"] = displayName.toStdString();
    fields["note"] = truncated(note, kMaxNote).toStdString();
    fields["rating"] = std::clamp(draft.rating, 1, 5);
    fields["created_at"] = formatAdventureTime(now).toStdString();
    // Read back from the JSON so the returned entry is exactly what is stored.
    ordered_json object = ordered_json::object();
    // Computed while the fields hold no id; the update then appends them behind it, which gives
    // the key order of toJson.
    object["id"] = stableEntryId(fields).toStdString();
    object.update(fields);
    const AdventureGuestbookEntry entry = AdventureGuestbookEntry::fromJson(object);

    const auto turn = co_await state->queue.enter();
    // Must come after the turn is held: a list read earlier would miss a memory added meanwhile,
    // and writing it back would erase that one.
    std::vector<AdventureGuestbookEntry> entries = co_await readAll();
    entries.insert(entries.begin(), entry);
    // With 100 memories stored, the new one makes 101 and the last, the oldest, is cut.
    if (entries.size() > std::size_t(kMaxEntries)) {
        entries.resize(kMaxEntries);
    }
    co_await writeAll(entries);
    co_return entry;
}

QCoro::Task<void> AdventureGuestbookService::remove(QString entryId) {
    const std::shared_ptr<State> state = _state;
    const auto turn = co_await state->queue.enter();
    std::vector<AdventureGuestbookEntry> entries = co_await readAll();
    // An id whose repair could not be saved is derived again from the same content, so it still
    // matches. An unknown id removes nothing, and the list is still written.
    std::erase_if(entries,
                  [&](const AdventureGuestbookEntry& entry) { return entry.id == entryId; });
    co_await writeAll(entries);
}

} // namespace velmora
