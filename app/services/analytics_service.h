#pragma once

#include "app/services/analytics_event.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>

namespace velmora {

class DeviceIdService;

// Names the program's usage events. The desktop program has no analytics
// sink, so every event is dropped in the process and the bookkeeping keys are
// never touched; a sink handed in (tests) switches the rules on.
class AnalyticsService {
public:
    static inline const QString kFirstOpenAtKey = QStringLiteral("analytics_first_open_at_v1");
    static inline const QString kSecondSessionLoggedKey =
        QStringLiteral("analytics_second_session_logged_v1");
    static inline const QString kFirstSessionDoneKey =
        QStringLiteral("analytics_first_session_done_v1");

    static AnalyticsService& instance();
    // Tests put their own service in place; nullptr restores the process-wide one.
    static void setInstance(AnalyticsService* service);

    explicit AnalyticsService(AnalyticsSink* sink = nullptr);

    bool isEnabled() const { return _enabled; }
    void setClock(std::function<QDateTime()> nowUtc) { _nowUtc = std::move(nowUtc); }

    QCoro::Task<void> initialize(DeviceIdService& deviceIds);
    QCoro::Task<void> logAppFirstOpenOur();
    QCoro::Task<void> maybeLogSecondSessionStart();
    QCoro::Task<void> logSessionResume(qint64 secondsInBackground);
    QCoro::Task<void> logDecisionStarted(QString decisionType, int optionCount);
    QCoro::Task<void> logDecisionCompleted(QString decisionType, int optionCount, qint64 timeMs);
    QCoro::Task<void> logDecisionAbandoned(QString atStage, QString decisionType, int optionCount);
    QCoro::Task<void> logCosmeticSheetViewed(int optionCount);
    QCoro::Task<void> logCosmeticSelected(QString cosmeticId, QString cosmeticName,
                                          QString cosmeticType, QString source);
    QCoro::Task<void> logShareCardGenerated(QString cardType, qint64 timeToRenderMs);
    QCoro::Task<void> logShare();

private:
    void _logEvent(const AnalyticsEvent& event);
    bool _bookkeeping() const { return _enabled && _hasPreferences; }

    AnalyticsSink* _sink;
    bool _enabled = false;
    bool _hasPreferences = false;
    bool _firstSessionOver = false;
    std::function<QDateTime()> _nowUtc = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace velmora
