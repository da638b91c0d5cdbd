#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace velmora {

// One usage event as a sink would receive it: name and parameters in order.
struct AnalyticsEvent {
    QString name;
    std::vector<std::pair<QString, QVariant>> parameters;

    bool operator==(const AnalyticsEvent&) const = default;
};

// Where events go when analytics is on. The desktop program configures none.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void logEvent(const AnalyticsEvent& event) = 0;
    virtual void setUserProperty(const QString& name, const QString& value) = 0;
};

// The event catalogue: the exact names and parameters of every event.
namespace analytics_events {
AnalyticsEvent appFirstOpen(const QString& deviceLanguage, const QString& osVersion);
AnalyticsEvent secondSessionStart(qint64 hoursSinceFirstOpen);
AnalyticsEvent sessionResume(qint64 secondsInBackground);
AnalyticsEvent decisionStarted(const QString& decisionType, int optionCount);
AnalyticsEvent decisionCompleted(const QString& decisionType, int optionCount, qint64 timeMs);
AnalyticsEvent activationMoment();
AnalyticsEvent decisionAbandoned(const QString& decisionType, int optionCount,
                                 const QString& atStage);
AnalyticsEvent cosmeticSheetViewed(int optionCount);
AnalyticsEvent cosmeticSelected(const QString& cosmeticType, const QString& cosmeticId,
                                const QString& cosmeticName, const QString& source);
AnalyticsEvent shareCardGenerated(const QString& cardType, qint64 timeToRenderMs);
} // namespace analytics_events

} // namespace velmora
