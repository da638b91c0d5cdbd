#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <functional>

namespace velmora {

// Stored adventure times keep microseconds, like the history's.
using AdventureTime = std::chrono::sys_time<std::chrono::microseconds>;
using AdventureClock = std::function<AdventureTime()>;

AdventureTime adventureSystemNow();

// UTC ISO 8601 with milliseconds and "Z", three more digits when the
// microseconds are not zero.
QString formatAdventureTime(AdventureTime time);

// An ISO 8601 date and time; the start of 1970 (UTC) when it does not parse.
AdventureTime parseAdventureTimeOrEpoch(QStringView text);

} // namespace velmora
