/*
 * Feeds the history page: a queued first read fetches the entries, groups them by day and
 * announces the result to QML. Clearing waits for the store and then goes through the same read,
 * so the list is always built from what the service returns. Reads may overlap, and a generation
 * counter lets only the latest one change the groups or end the loading state.
 */
#include "app/home/history_screen_state.h"

#include "app/platform/detached_task.h"
#include "app/services/history_service.h"
#include "app/ui/navigation/navigator.h"

#include <QColor>
#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <exception>

namespace velmora {

HistoryScreenState::HistoryScreenState(QObject* parent) : QObject(parent) {
    // Started after construction so QML has set up its bindings first.
    QMetaObject::invokeMethod(this, &HistoryScreenState::refresh, Qt::QueuedConnection);
}

// Does not regroup what is already loaded. The new zone and day apply to the next grouping, which
// includes a read still waiting for its entries.
void HistoryScreenState::setTimeSource(QTimeZone zone, Today today) {
    _zone = std::move(zone);
    _today = std::move(today);
}

// Builds a fresh copy on each call, so QML sees new groups only by reading the property again
// after groupsChanged.
QVariantList HistoryScreenState::groups() const {
    QVariantList groups;
    for (const HistoryGroup& group : _groups) {
        QVariantList rows;
        for (const HistoryRow& row : group.rows) {
            rows.append(QVariantMap{
                {QStringLiteral("result"), row.result},
                {QStringLiteral("type"), row.type},
                {QStringLiteral("subtitle"), row.subtitle},
                {QStringLiteral("dayLabel"), row.dayLabel},
                {QStringLiteral("icon"), row.style.icon},
                {QStringLiteral("color"), QColor::fromRgba(row.style.color)},
                {QStringLiteral("shareTitle"), row.style.shareTitle},
                {QStringLiteral("stats"), row.shareStats()},
                {QStringLiteral("hasOptions"), row.hasOptions()},
                {QStringLiteral("optionsText"), row.optionsText()},
            });
        }
        groups.append(QVariantMap{{QStringLiteral("label"), group.label},
                                  {QStringLiteral("rows"), rows}});
    }
    return groups;
}

void HistoryScreenState::setLoading(bool loading) {
    if (_loading != loading) {
        _loading = loading;
        Q_EMIT loadingChanged();
    }
}

void HistoryScreenState::refresh() { detach(refreshAsync(), "History"); }

void HistoryScreenState::clearAll() { detach(clearAllAsync(), "History"); }

QCoro::Task<void> HistoryScreenState::refreshAsync() {
    QPointer<HistoryScreenState> self(this);
    const quint64 generation = ++_generation;
    setLoading(true);
    std::vector<HistoryEntry> entries = co_await HistoryService::instance().getEntries();
    // The object may be gone after the wait, so `self` is tested before the member is touched.
    // With two reads started as 1 and 2, read 1 finds 2 here and leaves without ending the loading
    // state, which read 2 still needs.
    if (!self || generation != _generation) {
        co_return;
    }
    _groups = groupHistory(entries, _today(_zone), _zone);
    setLoading(false);
    Q_EMIT groupsChanged();
}

QCoro::Task<void> HistoryScreenState::clearAllAsync() {
    QPointer<HistoryScreenState> self(this);
    try {
        co_await HistoryService::instance().clear();
    } catch (const std::exception& error) {
        // The list is read again below, so it keeps showing what is stored.
        qWarning().noquote() << "[History] The history could not be cleared:"
                             << QString::fromUtf8(error.what());
        Navigator::instance().showSnackBar(kClearFailedText);
    }
    // Reached after success and failure alike; the page may have been destroyed while the store
    // was being cleared.
    if (!self) {
        co_return;
    }
    co_await refreshAsync();
}

} // namespace velmora
