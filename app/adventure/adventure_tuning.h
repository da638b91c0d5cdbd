#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// One vibe of the control panel; `name` is what the preferences store keeps.
struct AdventureVibe {
    QString name;
    QString emoji;
    QString label;
    QStringList tags;
};

// One company of the control panel; `name` is what the preferences store keeps.
struct AdventureCompany {
    QString name;
    QString label;
    QStringList tags;
};

// The vibes, companies and fate levels the user tunes a find with, and what
// they turn into: preferred tags, the nearby share and the summary line.
namespace adventure_tuning {

inline constexpr int kFateLevels = 3;
inline constexpr int kDefaultFateLevel = 1;

// In display order; the first of each is the default.
const std::vector<AdventureVibe>& vibes();
const std::vector<AdventureCompany>& companies();

// The index of the stored name; 0 (surprise, anyone) when none matches.
int vibeIndex(const QString& name);
int companyIndex(const QString& name);

// The vibe's tags, then the company's, without repeats (order kept).
QStringList preferredTags(int vibe, int company);

int clampFateLevel(int level);
// "LOCAL", "MIX", "WILD" on the control.
QString fateLevelControlName(int level);
// "Local", "Mix", "Wild" in the summary line.
QString fateLevelSummaryName(int level);
// How much of the wheel nearby places take: 1, 0.75, 0.5.
double nearbyShare(int level);

// "<emoji> <vibe>  •  <company>  •  <fate level>".
QString summary(int vibe, int company, int level);

} // namespace adventure_tuning
} // namespace velmora
