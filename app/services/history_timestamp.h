#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

namespace velmora {

// History times keep microseconds, which QDateTime cannot hold.
using HistoryTime = std::chrono::sys_time<std::chrono::microseconds>;

// "2025-03-07T18:04:09.123Z", with three more digits when the microseconds are
// not zero ("2025-03-07T18:04:09.123456Z"). Always UTC.
QString formatHistoryTimestamp(HistoryTime time);

// Accepts ISO 8601 date-times: a calendar date ("2025-03-07" or "20250307"),
// optionally followed by "T" or a space and a time of day (hours, minutes,
// seconds, a fraction after "." or ","), optionally ending in "Z" or an offset
// "+01", "+0130", "+01:30". Out-of-range fields are rejected; digits past the
// microseconds are dropped. Returns the instant in UTC.
std::optional<HistoryTime> parseHistoryTimestamp(QStringView text);

} // namespace velmora
