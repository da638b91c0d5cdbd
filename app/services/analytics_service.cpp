/*
 * Sends usage events to an optional sink and remembers in the preferences which one-time events
 * are done. initialize() has to run first, since it turns the service on only when a sink is
 * present; until then _logEvent() drops what it is given. Most log methods just build an event and
 * pass it on. The one-time ones also check _bookkeeping() before they read or write a key, and
 * maybeLogSecondSessionStart() depends on the time that logAppFirstOpenOur() stored.
 */
#include "app/services/analytics_service.h"

#include "app/platform/preferences_store.h"

#include <QDebug>
#include <QLocale>
#include <QSysInfo>

#include <exception>

namespace velmora {

namespace {
// Borrowed, not owned: whoever sets it must reset it before destroying the service, or instance()
// returns a dangling reference.
AnalyticsService* gOverride = nullptr;
}

AnalyticsService& AnalyticsService::instance() {
    if (gOverride != nullptr) {
        return *gOverride;
    }
    static AnalyticsService service;
    return service;
}

void AnalyticsService::setInstance(AnalyticsService* service) { gOverride = service; }

// The sink is kept as a bare pointer, so it must outlive the service.
AnalyticsService::AnalyticsService(AnalyticsSink* sink) : _sink(sink) {}

// Events that arrive while the service is off are lost, not queued for later.
void AnalyticsService::_logEvent(const AnalyticsEvent& event) {
    if (_enabled && _sink != nullptr) {
        _sink->logEvent(event);
    }
}

QCoro::Task<void> AnalyticsService::initialize(DeviceIdService& /*deviceIds*/) {
    // A repeated call changes nothing once the service is on. Without a sink the flag stays false,
    // so each call reaches the log message again.
    if (_enabled) {
        co_return;
    }
    try {
        if (_sink == nullptr) {
            qInfo().noquote() << "[Analytics] Analytics backend unavailable; analytics is off.";
            co_return;
        }
        _enabled = true;
        _hasPreferences = true;
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("AnalyticsService.initialize failed: %1\n%2")
                                    .arg(QString::fromUtf8(error.what()),
                                         QStringLiteral("(no stack trace)"));
    }
}

// The stored time has two uses: its presence marks the event as done, and its value is the start
// of the second-session count.
QCoro::Task<void> AnalyticsService::logAppFirstOpenOur() {
    if (!_bookkeeping()) {
        co_return;
    }
    auto& prefs = PreferencesStore::instance();
    if ((co_await prefs.getString(kFirstOpenAtKey)).has_value()) {
        co_return;
    }
    // Written before the event goes out, so a write that throws leaves the event unsent and a
    // later call can try again. The format must match the one maybeLogSecondSessionStart() parses.
    co_await prefs.setString(kFirstOpenAtKey, _nowUtc().toString(Qt::ISODateWithMs));
    _logEvent(analytics_events::appFirstOpen(QLocale::system().bcp47Name(),
                                             QSysInfo::productVersion()));
}

QCoro::Task<void> AnalyticsService::maybeLogSecondSessionStart() {
    if (!_bookkeeping()) {
        co_return;
    }
    auto& prefs = PreferencesStore::instance();
    if ((co_await prefs.getBool(kSecondSessionLoggedKey)).value_or(false)) {
        co_return;
    }
    const std::optional<QString> firstOpen = co_await prefs.getString(kFirstOpenAtKey);
    if (!firstOpen) {
        co_return;
    }
    const QDateTime first = QDateTime::fromString(*firstOpen, Qt::ISODateWithMs);
    if (!first.isValid()) {
        co_return;
    }
    // Integer division drops the started hour: 86,399,999 ms gives 23 and logs nothing, 86,400,000
    // ms gives 24 and passes. If the clock was set back, the result is zero or negative and the
    // event waits.
    const qint64 hours = first.msecsTo(_nowUtc()) / 3'600'000;
    if (hours > 23) {
        co_await prefs.setBool(kSecondSessionLoggedKey, true);
        _logEvent(analytics_events::secondSessionStart(hours));
    }
}

QCoro::Task<void> AnalyticsService::logSessionResume(qint64 secondsInBackground) {
    _logEvent(analytics_events::sessionResume(secondsInBackground));
    co_return;
}

QCoro::Task<void> AnalyticsService::logDecisionStarted(QString decisionType, int optionCount) {
    _logEvent(analytics_events::decisionStarted(decisionType, optionCount));
    co_return;
}

QCoro::Task<void> AnalyticsService::logDecisionCompleted(QString decisionType, int optionCount,
                                                         qint64 timeMs) {
    // Goes out for each decision; the rest of the method only settles whether the activation event
    // follows.
    _logEvent(analytics_events::decisionCompleted(decisionType, optionCount, timeMs));
    if (!_bookkeeping()) {
        co_return;
    }
    auto& prefs = PreferencesStore::instance();
    if ((co_await prefs.getBool(kFirstSessionDoneKey)).value_or(false)) {
        co_return;
    }
    // The mark is stored first, so if the write throws, no activation event is sent and the next
    // completed decision tries again.
    co_await prefs.setBool(kFirstSessionDoneKey, true);
    _firstSessionOver = true;
    _logEvent(analytics_events::activationMoment());
}

QCoro::Task<void> AnalyticsService::logDecisionAbandoned(QString atStage, QString decisionType,
                                                         int optionCount) {
    _logEvent(analytics_events::decisionAbandoned(decisionType, optionCount, atStage));
    co_return;
}

QCoro::Task<void> AnalyticsService::logCosmeticSheetViewed(int optionCount) {
    _logEvent(analytics_events::cosmeticSheetViewed(optionCount));
    co_return;
}

QCoro::Task<void> AnalyticsService::logCosmeticSelected(QString cosmeticId, QString cosmeticName,
                                                        QString cosmeticType, QString source) {
    _logEvent(analytics_events::cosmeticSelected(cosmeticType, cosmeticId, cosmeticName, source));
    // This call bypasses _logEvent(), so it repeats the checks for an enabled service and a sink.
    // Other cosmetic types leave the user property as it was.
    if (cosmeticType == QStringLiteral("theme") && _enabled && _sink != nullptr) {
        try {
            _sink->setUserProperty(QStringLiteral("selected_theme"), cosmeticId);
        } catch (const std::exception& error) {
            qWarning().noquote()
                << QStringLiteral("AnalyticsService.set selected_theme failed: %1\n%2")
                       .arg(QString::fromUtf8(error.what()), QStringLiteral("(no stack trace)"));
        }
    }
    co_return;
}

QCoro::Task<void> AnalyticsService::logShareCardGenerated(QString cardType, qint64 timeToRenderMs) {
    _logEvent(analytics_events::shareCardGenerated(cardType, timeToRenderMs));
    co_return;
}

QCoro::Task<void> AnalyticsService::logShare() { co_return; }

} // namespace velmora
