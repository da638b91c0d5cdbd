// Stored times: whatever the parser takes, the formatter writes back to the
// same instant, and whatever the formatter writes, the parser takes.
#include "app/services/history_timestamp.h"
#include "fuzz_support.h"

#include <cstring>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto parsed = parseHistoryTimestamp(fuzz::text(data, size))) {
        fuzz::require(*parsed >= kFirstHistoryTime && *parsed <= kLastHistoryTime);
        fuzz::require(parseHistoryTimestamp(formatHistoryTimestamp(*parsed)) == parsed);
    }
    if (size >= sizeof(std::int64_t)) {
        std::int64_t micros = 0;
        std::memcpy(&micros, data, sizeof micros);
        const HistoryTime time{std::chrono::microseconds{micros}};
        const auto reread = parseHistoryTimestamp(formatHistoryTimestamp(time));
        fuzz::require(reread == std::clamp(time, kFirstHistoryTime, kLastHistoryTime));
    }
    return 0;
}
