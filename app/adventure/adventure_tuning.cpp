/*
 * Holds the fixed tables of vibes and companies and turns a choice of vibe, company and fate level
 * into tags, a share and a line of text. Stored names become indices through indexByName, and
 * indices become table entries through at, which accepts out-of-range values. Fate levels have no
 * table: each function clamps the level and then switches on it.
 */
#include "app/adventure/adventure_tuning.h"

#include <algorithm>

namespace velmora::adventure_tuning {

const std::vector<AdventureVibe>& vibes() {
    // Built on the first call and kept until the program ends, so references into it stay valid.
    // Position matters: entry 0 is also the fallback for unknown names, and its empty tag list
    // expresses no preference.
    static const std::vector<AdventureVibe> all = {
        {QStringLiteral("surprise"), QStringLiteral("🎲"), QStringLiteral("Surprise me"), {}},
        {QStringLiteral("food"), QStringLiteral("🍜"), QStringLiteral("Eat"), {QStringLiteral("food")}},
        {QStringLiteral("culture"), QStringLiteral("🎨"), QStringLiteral("Culture"),
         {QStringLiteral("culture")}},
        {QStringLiteral("outdoors"), QStringLiteral("🌿"), QStringLiteral("Outside"),
         {QStringLiteral("outdoors")}},
        {QStringLiteral("play"), QStringLiteral("🕹\uFE0F"), QStringLiteral("Play"), {QStringLiteral("game")}},
        {QStringLiteral("night"), QStringLiteral("🌙"), QStringLiteral("Night"), {QStringLiteral("night")}},
        {QStringLiteral("chill"), QStringLiteral("🫖"), QStringLiteral("Chill"), {QStringLiteral("calm")}},
    };
    return all;
}

const std::vector<AdventureCompany>& companies() {
    static const std::vector<AdventureCompany> all = {
        {QStringLiteral("anyone"), QStringLiteral("Anyone"), {}},
        {QStringLiteral("solo"), QStringLiteral("Solo"), {QStringLiteral("calm")}},
        {QStringLiteral("date"), QStringLiteral("Date"), {QStringLiteral("date")}},
        {QStringLiteral("crew"), QStringLiteral("Crew"), {QStringLiteral("group")}},
        {QStringLiteral("family"), QStringLiteral("Family"), {QStringLiteral("kid_friendly")}},
    };
    return all;
}

namespace {

template <typename List> int indexByName(const List& list, const QString& name) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const auto& member) { return member.name == name; });
    // A miss and a match on the first entry both return 0, so callers cannot tell them apart.
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

template <typename List> const auto& at(const List& list, int index) {
    // For the seven vibes, -1 becomes 0 and 9 becomes 6. The list must not be empty, since the
    // upper bound would then be -1.
    return list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

} // namespace

int vibeIndex(const QString& name) { return indexByName(vibes(), name); }
int companyIndex(const QString& name) { return indexByName(companies(), name); }

QStringList preferredTags(int vibe, int company) {
    // Works on a copy, so appending leaves the shared table unchanged.
    QStringList tags = at(vibes(), vibe).tags;
    for (const QString& tag : at(companies(), company).tags) {
        // Chill and Solo both carry "calm", which is then listed once.
        if (!tags.contains(tag)) {
            tags << tag;
        }
    }
    return tags;
}

int clampFateLevel(int level) { return std::clamp(level, 0, kFateLevels - 1); }

QString fateLevelControlName(int level) { return fateLevelSummaryName(level).toUpper(); }

QString fateLevelSummaryName(int level) {
    // After clamping, default stands for level 1 alone; a level of 7 becomes 2 and reads "Wild".
    switch (clampFateLevel(level)) {
    case 0:
        return QStringLiteral("Local");
    case 2:
        return QStringLiteral("Wild");
    default:
        return QStringLiteral("Mix");
    }
}

double nearbyShare(int level) {
    switch (clampFateLevel(level)) {
    case 0:
        return 1.0;
    case 2:
        return 0.5;
    default:
        return 0.75;
    }
}

QString summary(int vibe, int company, int level) {
    // Vibe 1, company 2 and level 1 give "🍜 Eat  •  Date  •  Mix".
    const AdventureVibe& v = at(vibes(), vibe);
    return v.emoji + QLatin1Char(' ') + v.label + QStringLiteral("  •  ") + at(companies(), company).label +
           QStringLiteral("  •  ") + fateLevelSummaryName(level);
}

} // namespace velmora::adventure_tuning
