/*
 * Keeps a bounded decision history as one JSON text in the preferences store. Public calls first
 * take a turn in the queue, then read through decodeHistory(), which filters entries and corrects
 * ids, and write the whole list back through encodeHistory(). Because a change is a read followed
 * by a write, the turn has to cover both. getEntries() turns failures into an empty list, while
 * addEntry() and clear() let them reach the caller.
 */
#include "app/services/history_service.h"

#include "app/platform/bounded_json.h"
#include "app/platform/channel_failure.h"
#include "app/platform/preferences_store.h"

#include <QDebug>

namespace velmora {
namespace {

// Not owned: whoever sets it must keep the service alive until it is replaced or reset.
HistoryService* gOverride = nullptr;

bool isNonEmptyString(const nlohmann::ordered_json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// Uses the same parser that reads timestamps elsewhere, so text in an accepted ISO form passes
// even if formatHistoryTimestamp() would write it differently.
bool hasValidTimestamp(const nlohmann::ordered_json& object) {
    const auto it = object.find("timestamp");
    return it != object.end() && it->is_string() &&
           parseHistoryTimestamp(QString::fromStdString(it->get<std::string>())).has_value();
}

} // namespace

HistoryService& HistoryService::instance() {
    if (gOverride != nullptr) {
        return *gOverride;
    }
    static HistoryService service;
    return service;
}

void HistoryService::setInstance(HistoryService* service) {
    gOverride = service;
}

HistoryService::HistoryService(Clock clock) : _clock(std::move(clock)) {}

// The system clock may tick finer than a microsecond; floor rounds towards the past, also for
// times before 1970.
HistoryTime HistoryService::systemClock() {
    return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

DecodedHistory decodeHistory(const std::string& storedText) {
    DecodedHistory decoded;
    // An entry holding a too-deep value is dropped like any other invalid entry.
    const auto document = parseBoundedJson(storedText, TooDeepJson::dropTopLevelElement);
    if (document.is_discarded() || !document.is_array()) {
        return decoded;
    }
    for (const auto& element : document) {
        // Counts accepted entries, so invalid ones don't use up places. Whatever follows the
        // fiftieth accepted entry is ignored.
        if (decoded.entries.size() >= std::size_t(HistoryService::kMaxEntries)) {
            break;
        }
        // Dropping an entry doesn't set repaired, so it remains in the store until something else
        // causes a write.
        if (!element.is_object() || !isNonEmptyString(element, "type") ||
            !isNonEmptyString(element, "result") || !hasValidTimestamp(element)) {
            continue;
        }
        nlohmann::ordered_json fields = element;
        // computeId() ignores "id", so a stale id in the copy can't affect the result.
        const std::string id = HistoryEntry::computeId(fields).toStdString();
        const auto stored = fields.find("id");
        if (stored == fields.end() || !stored->is_string() || stored->get<std::string>() != id) {
            // Replaces an existing id in its place, or appends the key at the end; the order of
            // the other keys is kept.
            fields["id"] = id;
            decoded.repaired = true;
        }
        decoded.entries.emplace_back(std::move(fields));
    }
    return decoded;
}

std::string encodeHistory(const std::vector<HistoryEntry>& entries) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& entry : entries) {
        array.push_back(entry.fields());
    }
    // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw and
    // block the whole list from being saved.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// May write, so call it only while holding a turn. It takes none itself, since its callers already
// have one.
QCoro::Task<std::vector<HistoryEntry>> HistoryService::_readEntries() {
    const std::optional<QString> stored =
        co_await PreferencesStore::instance().getString(kEntriesKey);
    if (!stored) {
        co_return {};
    }
    DecodedHistory decoded = decodeHistory(stored->toStdString());
    if (decoded.repaired) {
        // The repaired list is what we show; a repair that cannot be stored
        // now is written with the next change, which rewrites the whole list.
        try {
            co_await _writeEntries(decoded.entries);
        } catch (const std::exception& error) {
            qWarning().noquote()
                << QStringLiteral("[History] The repaired history could not be stored yet: %1")
                       .arg(QString::fromUtf8(error.what()));
        }
    }
    // A member of a local isn't moved implicitly on co_return, so without std::move the vector
    // would be copied.
    co_return std::move(decoded.entries);
}

QCoro::Task<void> HistoryService::_writeEntries(const std::vector<HistoryEntry>& entries) {
    co_await PreferencesStore::instance().setString(kEntriesKey,
                                                    QString::fromStdString(encodeHistory(entries)));
}

QCoro::Task<std::vector<HistoryEntry>> HistoryService::getEntries() {
    // A read takes a turn too, because its repair could otherwise overwrite an entry added in
    // between.
    const auto turn = co_await _queue.enter();
    try {
        co_return co_await _readEntries();
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("[History] Could not read the history: %1")
                                    .arg(QString::fromUtf8(error.what()));
    }
    co_return {};
}

// The arguments are taken by value because the coroutine suspends before using them, and
// references could dangle by then.
QCoro::Task<void> HistoryService::addEntry(QString type, QString result,
                                           std::optional<QStringList> options) {
    const auto turn = co_await _queue.enter();
    // Reading under the same turn as the write keeps two overlapping adds from starting from the
    // same list and losing one entry. If the read fails, nothing is written, so the stored history
    // isn't replaced by a single entry.
    std::vector<HistoryEntry> entries = co_await _readEntries();

    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    fields["type"] = type.toStdString();
    fields["result"] = result.toStdString();
    fields["timestamp"] = formatHistoryTimestamp(_clock()).toStdString();
    if (options) {
        auto list = nlohmann::ordered_json::array();
        for (const QString& option : *options) {
            list.push_back(option.toStdString());
        }
        fields["options"] = std::move(list);
    }
    // Comes after the other fields, since they are what the id is computed from.
    fields["id"] = HistoryEntry::computeId(fields).toStdString();

    entries.insert(entries.begin(), HistoryEntry(std::move(fields)));
    // With 50 stored entries the insert makes 51, and the last, oldest one goes.
    if (entries.size() > std::size_t(kMaxEntries)) {
        entries.erase(entries.begin() + kMaxEntries, entries.end());
    }
    co_await _writeEntries(entries);
}

QCoro::Task<void> HistoryService::clear() {
    // Waiting for a turn keeps the removal from falling between an add's read and write, which
    // would bring the cleared entries back.
    const auto turn = co_await _queue.enter();
    co_await PreferencesStore::instance().remove(kEntriesKey);
}

} // namespace velmora
