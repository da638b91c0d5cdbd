/*
 * Builds usage events as plain values: a fixed name plus an ordered list of key and value pairs.
 * Nothing is sent or stored here; AnalyticsService builds an event with one of these functions and
 * passes it to its sink. AnalyticsEvent compares its pairs in sequence, so reordering them makes
 * two otherwise equal events differ.
 */
#include "app/services/analytics_event.h"

namespace velmora::analytics_events {

// The device model is a fixed text; only the language and the system version vary with the caller.
AnalyticsEvent appFirstOpen(const QString& deviceLanguage, const QString& osVersion) {
    return {QStringLiteral("app_first_open_our"),
            {{QStringLiteral("device_lang"), deviceLanguage},
             {QStringLiteral("device_model"), QStringLiteral("macos")},
             {QStringLiteral("os_version"), osVersion}}};
}

// Takes whole hours; AnalyticsService calls it with 24 or more.
AnalyticsEvent secondSessionStart(qint64 hoursSinceFirstOpen) {
    return {QStringLiteral("second_session_start"),
            {{QStringLiteral("hours_since_first_open"), hoursSinceFirstOpen}}};
}

AnalyticsEvent sessionResume(qint64 secondsInBackground) {
    return {QStringLiteral("session_resume"),
            {{QStringLiteral("seconds_in_background"), secondsInBackground}}};
}

AnalyticsEvent decisionStarted(const QString& decisionType, int optionCount) {
    return {QStringLiteral("decision_started"),
            {{QStringLiteral("decision_type"), decisionType},
             {QStringLiteral("option_count"), optionCount}}};
}

AnalyticsEvent decisionCompleted(const QString& decisionType, int optionCount, qint64 timeMs) {
    return {QStringLiteral("decision_completed"),
            {{QStringLiteral("decision_type"), decisionType},
             {QStringLiteral("option_count"), optionCount},
             {QStringLiteral("time_ms"), timeMs}}};
}

// Needs no arguments: AnalyticsService sends it just after the decision_completed event that it
// names as its source.
AnalyticsEvent activationMoment() {
    return {QStringLiteral("activation_moment"),
            {{QStringLiteral("event_source"), QStringLiteral("decision_completed")}}};
}

// The stage comes last here but first in logDecisionAbandoned(). Both texts are QString, so the
// compiler accepts them swapped.
AnalyticsEvent decisionAbandoned(const QString& decisionType, int optionCount,
                                 const QString& atStage) {
    return {QStringLiteral("decision_abandoned"),
            {{QStringLiteral("decision_type"), decisionType},
             {QStringLiteral("option_count"), optionCount},
             {QStringLiteral("at_stage"), atStage}}};
}

AnalyticsEvent cosmeticSheetViewed(int optionCount) {
    return {QStringLiteral("cosmetic_sheet_viewed"),
            {{QStringLiteral("source"), QStringLiteral("home_palette")},
             {QStringLiteral("option_count"), optionCount}}};
}

// Expects the type before the id and the name, while logCosmeticSelected() takes the type third.
// All four arguments share one type, so a mix-up would compile and only show in the event's
// values.
AnalyticsEvent cosmeticSelected(const QString& cosmeticType, const QString& cosmeticId,
                                const QString& cosmeticName, const QString& source) {
    return {QStringLiteral("cosmetic_selected"),
            {{QStringLiteral("cosmetic_type"), cosmeticType},
             {QStringLiteral("cosmetic_id"), cosmeticId},
             {QStringLiteral("cosmetic_name"), cosmeticName},
             {QStringLiteral("source"), source}}};
}

AnalyticsEvent shareCardGenerated(const QString& cardType, qint64 timeToRenderMs) {
    return {QStringLiteral("share_card_generated"),
            {{QStringLiteral("card_type"), cardType},
             {QStringLiteral("time_to_render_ms"), timeToRenderMs}}};
}

} // namespace velmora::analytics_events
