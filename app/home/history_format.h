#pragma once

#include "app/services/history_entry.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace velmora {

// How one kind of decision is presented in the history.
struct HistoryTypeStyle {
    QString shareTitle;
    QString icon;
    quint32 color;
};

// Exact type strings; anything else is a generic "Velmora Decision".
HistoryTypeStyle historyTypeStyle(const QString& type);

// Day and time are read in the user's zone: a decision belongs to the local
// calendar day on which it was made, and "Yesterday" is the local date before
// `today`, so neither the UTC date nor a daylight-saving day moves it.
QString historyDayLabel(const QDateTime& stamp, const QDate& today, const QTimeZone& zone);
// 12-hour time of day in `zone`: "9:05 PM", "12:30 AM".
QString historyTimeOfDay(const QDateTime& stamp, const QTimeZone& zone);
// "Coin · 9:05 PM": the type with its first character in upper case.
QString historySubtitle(const QString& type, const QString& timeOfDay);

// One entry as its row shows it.
struct HistoryRow {
    QString result;
    QString type;
    QString subtitle;
    QString dayLabel;
    HistoryTypeStyle style;
    std::optional<QStringList> options;

    // An empty list counts as none: there is nothing to show or count.
    bool hasOptions() const { return options && !options->isEmpty(); }
    // "3 details saved" when there are options.
    QStringList shareStats() const;
    // "Options: a, b".
    QString optionsText() const;
};

struct HistoryGroup {
    QString label;
    std::vector<HistoryRow> rows;
};

// Groups in the order of their first entry, rows in stored order. Entries
// whose stamp does not parse are left out.
std::vector<HistoryGroup> groupHistory(const std::vector<HistoryEntry>& entries,
                                       const QDate& today, const QTimeZone& zone);

// The stored UTC stamp as a date-time, or nothing when it does not parse.
std::optional<QDateTime> historyStampTime(const QString& timestamp);

} // namespace velmora
