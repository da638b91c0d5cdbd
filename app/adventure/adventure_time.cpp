/*
 * Gives adventure times the history's text format by handing both directions to its timestamp
 * functions.
 */
#include "app/adventure/adventure_time.h"

#include "app/services/history_timestamp.h"

namespace velmora {

AdventureTime adventureSystemNow() {
    // The cast drops whatever is finer than a microsecond.
    return std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now());
}

QString formatAdventureTime(AdventureTime time) {
    return formatHistoryTimestamp(time);
}

AdventureTime parseAdventureTimeOrEpoch(QStringView text) {
    return parseHistoryTimestamp(text).value_or(AdventureTime{});
}

} // namespace velmora
