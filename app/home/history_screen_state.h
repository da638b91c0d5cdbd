#pragma once

#include "app/home/history_format.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

// State of the history page: reads the history when it starts, groups it by
// local day, and clears it on request. A read that a newer one has replaced
// is dropped.
class HistoryScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY groupsChanged)

public:
    static inline const QString kClearFailedText =
        QStringLiteral("The history could not be cleared. Please try again.");

    explicit HistoryScreenState(QObject* parent = nullptr);

    bool isLoading() const { return _loading; }
    bool isEmpty() const { return _groups.empty(); }
    // [{label, rows: [{result, type, subtitle, dayLabel, icon, color, shareTitle,
    //   stats, hasOptions, optionsText}]}]
    QVariantList groups() const;
    const std::vector<HistoryGroup>& historyGroups() const { return _groups; }

    Q_INVOKABLE void refresh();
    // Waits for the store to be cleared, then reads again; a clear that fails
    // says so in a snack bar and the list keeps what is stored.
    Q_INVOKABLE void clearAll();
    QCoro::Task<void> refreshAsync();
    QCoro::Task<void> clearAllAsync();

    // Tests fix "now" and the zone; the page uses the system's.
    using Today = std::function<QDate(const QTimeZone&)>;
    void setTimeSource(QTimeZone zone, Today today);

Q_SIGNALS:
    void loadingChanged();
    void groupsChanged();

private:
    void setLoading(bool loading);

    std::vector<HistoryGroup> _groups;
    bool _loading = true;
    quint64 _generation = 0;
    QTimeZone _zone = QTimeZone::systemTimeZone();
    Today _today = [](const QTimeZone& zone) {
        return QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
    };
};

} // namespace velmora
