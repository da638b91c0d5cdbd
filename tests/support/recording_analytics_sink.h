#pragma once

#include "app/services/analytics_event.h"

#include <vector>

namespace velmora::testing {

// Keeps every analytics event a test's code logged, in order.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override { events.push_back(event); }
    void setUserProperty(const QString&, const QString&) override {}
    std::vector<AnalyticsEvent> events;
};

} // namespace velmora::testing
