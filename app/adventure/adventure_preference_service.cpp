/*
 * Reads and writes the scout preferences as three separate store keys. Both directions pass
 * through normalize, so readers get and the store receives known names and a level from 0 to 2.
 * Reading awaits the keys one after another, while saving starts its writes together and waits
 * until they have finished.
 */
#include "app/adventure/adventure_preference_service.h"

#include "app/platform/preferences_store.h"

#include <algorithm>
#include <exception>

namespace velmora {
namespace {

// These defaults must stay members of the name lists below, because normalize falls back to them
// without a further check.
const QString kDefaultVibe = QStringLiteral("surprise");
const QString kDefaultCompany = QStringLiteral("anyone");
constexpr qint64 kDefaultWildness = 1;

} // namespace

const QStringList& AdventurePreferenceService::vibeNames() {
    static const QStringList names{QStringLiteral("surprise"), QStringLiteral("food"),
                                   QStringLiteral("culture"),  QStringLiteral("outdoors"),
                                   QStringLiteral("play"),     QStringLiteral("night"),
                                   QStringLiteral("chill")};
    return names;
}

const QStringList& AdventurePreferenceService::companyNames() {
    static const QStringList names{QStringLiteral("anyone"), QStringLiteral("solo"),
                                   QStringLiteral("date"), QStringLiteral("crew"),
                                   QStringLiteral("family")};
    return names;
}

// Names are compared exactly, so "Food" counts as unknown and becomes "surprise"; a wildness of 5
// becomes 2 and -1 becomes 0.
AdventureScoutPreferences
AdventurePreferenceService::normalize(const AdventureScoutPreferences& preferences) {
    return {vibeNames().contains(preferences.vibe) ? preferences.vibe : kDefaultVibe,
            companyNames().contains(preferences.company) ? preferences.company : kDefaultCompany,
            std::clamp(preferences.wildness, 0, 2)};
}

QCoro::Task<AdventureScoutPreferences> AdventurePreferenceService::read() const {
    PreferencesStore& store = PreferencesStore::instance();
    const auto vibe = co_await store.getString(Keys::vibe);
    const auto company = co_await store.getString(Keys::company);
    const auto wildness = co_await store.getInt(Keys::wildness);
    // Clamped before narrowing, so a huge stored number cannot wrap into range.
    const qint64 level = std::clamp<qint64>(wildness.value_or(kDefaultWildness), 0, 2);
    // The cast loses nothing because level is already within 0 to 2.
    co_return normalize(
        {vibe.value_or(kDefaultVibe), company.value_or(kDefaultCompany), int(level)});
}

QCoro::Task<void> AdventurePreferenceService::save(AdventureScoutPreferences preferences) const {
    const AdventureScoutPreferences normalized = normalize(preferences);
    PreferencesStore& store = PreferencesStore::instance();
    // Tasks start when created: all three writes are under way before the first await.
    QCoro::Task<void> writes[] = {store.setString(Keys::vibe, normalized.vibe),
                                  store.setString(Keys::company, normalized.company),
                                  store.setInt(Keys::wildness, normalized.wildness)};
    // A failure is held back until the loop ends, so that the remaining writes are still awaited.
    // The one kept is the first in the order vibe, company, wildness, not the first in time.
    std::exception_ptr firstFailure;
    for (QCoro::Task<void>& write : writes) {
        try {
            co_await std::move(write);
        } catch (...) {
            if (!firstFailure) {
                firstFailure = std::current_exception();
            }
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

} // namespace velmora
