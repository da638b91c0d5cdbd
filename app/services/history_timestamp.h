#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

namespace velmora {

// History times keep microseconds, which QDateTime cannot hold.
using HistoryTime = std::chrono::sys_time<std::chrono::microseconds>;

// The span both the formatter and the parser take: four-digit years in UTC.
inline constexpr HistoryTime kFirstHistoryTime{
    std::chrono::sys_days{std::chrono::year{0} / std::chrono::January / 1}};
inline constexpr HistoryTime kLastHistoryTime{
    std::chrono::sys_days{std::chrono::year{10000} / std::chrono::January / 1} -
    std::chrono::microseconds{1}};

// "2025-03-07T18:04:09.123Z", with three more digits when the microseconds are
// not zero ("2025-03-07T18:04:09.123456Z"). Always UTC. A time outside the span
// is written as the nearest end of it, so whatever is written reads back.
QString formatHistoryTimestamp(HistoryTime time);

// Accepts ISO 8601 date-times: a calendar date ("2025-03-07" or "20250307"),
// optionally followed by "T" or a space and a time of day (hours, minutes,
// seconds, a fraction after "." or ","), optionally ending in "Z" or an offset
// "+01", "+0130", "+01:30". Out-of-range fields are rejected; digits past the
// microseconds are dropped. Returns the instant in UTC; an instant outside the
// span (an offset can carry a stamp across either end) is refused.
std::optional<HistoryTime> parseHistoryTimestamp(QStringView text);

} // namespace velmora
