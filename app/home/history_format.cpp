/*
 * Turns stored history entries into day groups whose rows carry ready-made texts and colours.
 * groupHistory drives the rest: it parses each entry's stamp to UTC, converts it to the given zone
 * for the day label and the time, and looks up the style by type. The functions keep no changing
 * state; the zone and the current day come in as arguments.
 */
#include "app/home/history_format.h"

#include "app/services/history_timestamp.h"

#include <algorithm>
#include <chrono>

namespace velmora {

// The comparison is case-sensitive, so "coin" finds its row while "Coin" or an empty type falls
// through to the grey default at the end.
HistoryTypeStyle historyTypeStyle(const QString& type) {
    struct Known {
        const char* type;
        const char* shareTitle;
        const char* icon;
        quint32 color;
    };
    static constexpr Known kKnown[] = {
        {"coin", "Coin Flip", "monetization_on", 0xFFFFC107},
        {"wheel", "Wheel Spin", "pie_chart", 0xFF3F51B5},
        {"adventure", "Adventure Pick", "map", 0xFF009688},
        {"dice", "Dice Roll", "casino", 0xFF2196F3},
        {"duel", "Decision Duel", "flash_on", 0xFFF44336},
        {"bracket", "Bracket Champion", "account_tree", 0xFFFF5722},
        {"ostrelle", "Ostrelle Unlock", "grid_4x4", 0xFF00BCD4},
        {"lucky_ladder", "Lucky Ladder", "stairs", 0xFF64FFDA},
        {"quest_roll", "Quest Roll", "explore", 0xFF7C4DFF},
        {"match_cache", "Match Cache", "style", 0xFFFF4081},
    };
    for (const Known& known : kKnown) {
        if (type == QLatin1String(known.type)) {
            return {QString::fromLatin1(known.shareTitle), QString::fromLatin1(known.icon),
                    known.color};
        }
    }
    return {QStringLiteral("Velmora Decision"), QStringLiteral("history"), 0xFF9E9E9E};
}

// `today` must already be a date in `zone`, since only the stamp is converted here. Dates other
// than today and the day before, later ones included, are written month/day/year without padding:
// 5 March 2024 gives "3/5/2024".
QString historyDayLabel(const QDateTime& stamp, const QDate& today, const QTimeZone& zone) {
    const QDate day = stamp.toTimeZone(zone).date();
    if (day == today) {
        return QStringLiteral("Today");
    }
    if (day == today.addDays(-1)) {
        return QStringLiteral("Yesterday");
    }
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString historyTimeOfDay(const QDateTime& stamp, const QTimeZone& zone) {
    const QTime time = stamp.toTimeZone(zone).time();
    const int hour = time.hour();
    // Hours 0 and 12 both leave remainder 0 but must read 12: 0:30 becomes 12:30 AM, 12:30 stays
    // 12:30 PM, and hour 21 gives 9.
    const int clockHour = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(clockHour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString historySubtitle(const QString& type, const QString& timeOfDay) {
    QString kind = type;
    // An empty type has no first character to index; its subtitle then starts with the separator.
    if (!kind.isEmpty()) {
        kind[0] = kind[0].toUpper();
    }
    return kind + QStringLiteral(" · ") + timeOfDay;
}

QStringList HistoryRow::shareStats() const {
    if (!hasOptions()) {
        return {};
    }
    return {QStringLiteral("%1 details saved").arg(options->size())};
}

QString HistoryRow::optionsText() const {
    return hasOptions() ? QStringLiteral("Options: ") + options->join(QStringLiteral(", ")) : QString();
}

std::optional<QDateTime> historyStampTime(const QString& timestamp) {
    const std::optional<HistoryTime> parsed = parseHistoryTimestamp(timestamp);
    if (!parsed) {
        return std::nullopt;
    }
    // Floor rounds towards the past on both sides of 1970, whereas a plain duration cast rounds
    // towards zero: -1.5 ms becomes -2 here, not -1.
    const auto ms = std::chrono::floor<std::chrono::milliseconds>(*parsed).time_since_epoch().count();
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc());
}

std::vector<HistoryGroup> groupHistory(const std::vector<HistoryEntry>& entries,
                                       const QDate& today, const QTimeZone& zone) {
    std::vector<HistoryGroup> groups;
    for (const HistoryEntry& entry : entries) {
        const std::optional<QDateTime> stamp = historyStampTime(entry.timestamp());
        if (!stamp) {
            continue;
        }
        HistoryRow row;
        row.result = entry.result();
        row.type = entry.type();
        row.dayLabel = historyDayLabel(*stamp, today, zone);
        row.subtitle = historySubtitle(row.type, historyTimeOfDay(*stamp, zone));
        row.style = historyTypeStyle(row.type);
        row.options = entry.options();
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&row](const HistoryGroup& g) { return g.label == row.dayLabel; });
        // The search covers all groups so far, so an entry joins its day even when other days lie
        // between. push_back may move the vector's storage, so the iterator is taken anew
        // afterwards.
        if (group == groups.end()) {
            groups.push_back({row.dayLabel, {}});
            group = std::prev(groups.end());
        }
        group->rows.push_back(std::move(row));
    }
    return groups;
}

} // namespace velmora
