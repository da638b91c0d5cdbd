#pragma once

#include "app/services/analytics_event.h"

#include <QStringList>

#include <vector>

namespace velmora::testing {

// Keeps every analytics event a test's code logged, in order.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString&, const QString&) override {}
    // The event names in order.
    QStringList names() const {
        QStringList result;
        for (const AnalyticsEvent& event : events) {
            result << event.name;
        }
        return result;
    }
    std::vector<AnalyticsEvent> events;
};

} // namespace velmora::testing
