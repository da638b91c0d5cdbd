/*
 * Turns a typed destination into a list of activities by weighted drawing without replacement. The
 * text is normalised to the form of the catalogue's boost keys, each row's weight is its base
 * weight plus place and preference bonuses, and rows are pulled from a pool one at a time. A first
 * pool holds only rows with a place bonus; a second holds every row not yet taken. Names already
 * taken are remembered in lower case across both rounds, which keeps the result distinct.
 */
#include "app/adventure/adventure_activity_picker.h"

#include "app/adventure/adventure_catalog.h"

#include <QSet>

#include <algorithm>

namespace velmora {
namespace activity_picking {
namespace {

// Explicit ranges, because QChar's own letter and digit tests also accept non-ASCII characters.
bool isAsciiLowerOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Adds up every key found anywhere in the location, so "kyoto_japan" collects the bonuses of both
// "kyoto" and "japan". An empty location contains no key and gives 0.
int boostFrom(const QMap<QString, int>& boosts, const QString& normalizedLocation) {
    int total = 0;
    for (auto it = boosts.cbegin(); it != boosts.cend(); ++it) {
        const QString key = normalizeLocation(it.key());
        // An empty key would be contained in every destination.
        if (!key.isEmpty() && normalizedLocation.contains(key)) {
            total += it.value();
        }
    }
    return total;
}

// The word list is only a view of a braced list; it stays valid because the table at namespace
// scope keeps that list alive.
struct KeywordRule {
    const char16_t* tag;
    std::initializer_list<const char16_t*> words;
};

// Words must be lower case, since they are sought in lower-cased names. A word may serve several
// tags: "Sculpture Garden" matches culture, outdoors and calm.
const KeywordRule kKeywordRules[] = {
    {u"food", {u"food", u"restaurant", u"cafe", u"market", u"tasting", u"dinner"}},
    {u"culture", {u"museum", u"gallery", u"historic", u"theater", u"garden"}},
    {u"outdoors", {u"park", u"walk", u"hike", u"beach", u"kayak", u"garden"}},
    {u"game", {u"game", u"arcade", u"bowling", u"mini-golf", u"escape room"}},
    {u"night", {u"night", u"club", u"bar", u"comedy", u"karaoke", u"music"}},
    {u"calm", {u"tea", u"garden", u"library", u"stroll", u"spa"}},
    {u"kid_friendly", {u"zoo", u"aquarium", u"science", u"toy", u"park"}},
};

} // namespace

// "São Paulo, BR" becomes "s_o_paulo_br": the non-ASCII letter and the comma with its space each
// turn into one underscore. Text without any ASCII letter or digit becomes empty.
QString normalizeLocation(const QString& text) {
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        if (isAsciiLowerOrDigit(c)) {
            out += c;
        } else if (!out.endsWith(u'_')) {
            out += u'_';
        }
    }
    // Runs were already collapsed, so at most one underscore can stand at either end.
    if (out.startsWith(u'_')) {
        out.remove(0, 1);
    }
    if (out.endsWith(u'_')) {
        out.chop(1);
    }
    return out;
}

int locationBoostFor(const AdventureActivity& activity, const QString& normalizedLocation) {
    // Equality is a special case of containment.
    return boostFrom(activity.cityBoosts, normalizedLocation) +
           boostFrom(activity.regionBoosts, normalizedLocation);
}

bool labelMatchesTag(const QString& lowerName, const QString& tag) {
    for (const KeywordRule& rule : kKeywordRules) {
        if (tag == QStringView(rule.tag)) {
            // A tag with a word list is decided by that list alone; the phrase search below is for
            // other tags, such as "rainy_day", sought as "rainy day".
            return std::any_of(rule.words.begin(), rule.words.end(), [&](const char16_t* word) {
                return lowerName.contains(QStringView(word));
            });
        }
    }
    QString phrase = tag;
    phrase.replace(u'_', u' ');
    return lowerName.contains(phrase);
}

int preferenceBoostFor(const AdventureActivity& activity, const QStringList& preferredTags) {
    if (preferredTags.isEmpty()) {
        return 0;
    }
    const QString lowerName = activity.name.toLower();
    int matches = 0;
    for (const QString& tag : preferredTags) {
        // A tag that is both carried and matched by name counts once. For "Tea ceremony", the
        // preferences calm and food give one match, so 18. Comparison is case-sensitive, so
        // preferred tags must be lower case.
        if (activity.tags.contains(tag) || labelMatchesTag(lowerName, tag)) {
            ++matches;
        }
    }
    return kPreferenceBonus * matches;
}

// Walks the pool, subtracting weights from the drawn number until it falls below zero. With
// weights 5, 10 and 3, a draw of 12 leaves 7 and then -3, which picks the second entry.
WeightedActivity pullWeighted(std::vector<WeightedActivity>& pool, AdventureRandom& random) {
    int total = 0;
    for (const WeightedActivity& entry : pool) {
        total += entry.weight;
    }
    // The bound stays at least 1 even if the weights sum to zero; the first entry is then the one
    // chosen.
    int r = random.nextInt(std::max(1, total));
    auto chosen = pool.begin();
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        r -= it->weight;
        if (r < 0) {
            chosen = it;
            break;
        }
    }
    // Copied before the erase, which invalidates the iterator.
    const WeightedActivity entry = *chosen;
    pool.erase(chosen);
    return entry;
}

} // namespace activity_picking

QStringList pickActivitiesForLocation(const QString& location, const QStringList& preferredTags,
                                      AdventureRandom& random) {
    using namespace activity_picking;
    const QString normalized = normalizeLocation(location);
    const std::vector<AdventureActivity>& catalog = adventureCatalog();
    QStringList result;
    QSet<QString> taken;
    // Skips a name already taken in any letter case, so a draw may add nothing to the result.
    const auto take = [&](const AdventureActivity& activity) {
        const QString lower = activity.name.toLower();
        if (!taken.contains(lower)) {
            result << activity.name;
            taken.insert(lower);
        }
    };

    // Holds pointers into the catalogue, which stays unchanged for the life of the program.
    std::vector<WeightedActivity> local;
    for (const AdventureActivity& activity : catalog) {
        const int boost = locationBoostFor(activity, normalized);
        if (boost > 0) {
            local.push_back({&activity, activity.baseWeight + boost +
                                            preferenceBoostFor(activity, preferredTags)});
        }
    }
    // Counts draws, not added names, and ends early when few rows belong to the destination.
    for (int draw = 0; draw < kLocalDraws && !local.empty(); ++draw) {
        take(*pullWeighted(local, random).activity);
    }

    // Boosted rows that were not drawn stay in the race, keeping their boost.
    std::vector<WeightedActivity> fill;
    fill.reserve(catalog.size());
    for (const AdventureActivity& activity : catalog) {
        if (!taken.contains(activity.name.toLower())) {
            // The floor of 1 gives every remaining row a chance; the preference bonus is added on
            // top of it.
            const int weight =
                std::max(1, activity.baseWeight + locationBoostFor(activity, normalized)) +
                preferenceBoostFor(activity, preferredTags);
            fill.push_back({&activity, weight});
        }
    }
    // Counts names in the result, so a skipped duplicate costs no place. Each round removes an
    // entry, so the loop ends even if the limit is not reached.
    while (result.size() < kMaxPicks && !fill.empty()) {
        take(*pullWeighted(fill, random).activity);
    }
    return result;
}

} // namespace velmora
