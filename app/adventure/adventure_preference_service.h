#pragma once

#include "app/adventure/adventure_scout_preferences.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace velmora {

// The scout preferences (vibe, company, fate level) as three plain values in
// the preferences store. Holds nothing itself. A failed store read or write
// raises ChannelFailure.
class AdventurePreferenceService {
public:
    struct Keys {
        static inline const QString vibe = QStringLiteral("adventure_scout_vibe_v1");
        static inline const QString company = QStringLiteral("adventure_scout_company_v1");
        static inline const QString wildness = QStringLiteral("adventure_scout_wildness_v1");
    };

    // The stored names, in display order.
    static const QStringList& vibeNames();
    static const QStringList& companyNames();

    // Missing or mistyped keys give surprise, anyone and 1; then normalised.
    QCoro::Task<AdventureScoutPreferences> read() const;
    // Normalises, then issues the three writes together and completes when
    // all are done (rethrowing the first failure).
    QCoro::Task<void> save(AdventureScoutPreferences preferences) const;

    // An unknown vibe reads as surprise, an unknown company as anyone; the
    // wildness is clamped to 0..2.
    static AdventureScoutPreferences normalize(const AdventureScoutPreferences& preferences);
};

} // namespace velmora
