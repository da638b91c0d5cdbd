// The stored history as the history service reads it back.
#include "app/services/history_service.h"
#include "fuzz_support.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const DecodedHistory decoded = decodeHistory(fuzz::bytes(data, size));
    fuzz::require(decoded.entries.size() <= std::size_t(HistoryService::kMaxEntries));
    for (const HistoryEntry& entry : decoded.entries) {
        fuzz::require(entry.id() == HistoryEntry::computeId(entry.fields()));
        (void)entry.options();
        (void)entry.toVariantMap();
    }
    // What was read is written so that it reads back whole, with nothing to repair.
    const DecodedHistory again = decodeHistory(encodeHistory(decoded.entries));
    fuzz::require(!again.repaired && again.entries.size() == decoded.entries.size());
    for (std::size_t i = 0; i < again.entries.size(); ++i) {
        fuzz::require(again.entries[i].id() == decoded.entries[i].id());
    }
    return 0;
}
