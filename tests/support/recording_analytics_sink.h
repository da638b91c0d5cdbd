#pragma once

#include "app/services/analytics_service.h"

#include <QStringList>

#include <vector>

namespace velmora::testing {

// Keeps every analytics event the service hands to its sink.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString&, const QString&) override {}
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
