/*
 * Picks catalogue names for the wheel at random and turns a workshop choice into an updated option
 * list. resolve is the full path: labelsFor maps the choice to typed text or random picks, and
 * WheelOptionAppend then trims, checks and appends them. The picks leave out names already on the
 * wheel, compared in lower case. Random draws come from the one generator passed in, so their
 * order decides the result for a given generator state.
 */
#include "app/wheel/wheel_option_picker.h"

#include "app/adventure/adventure_catalog.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace velmora {

namespace {

// Matched anywhere in the lower-cased name, inside longer words too.
const QRegularExpression& foodPattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "cuisine|bbq|barbecue|dim sum|tapas|steakhouse|hot pot|omakase|gastropub|ramen|bistro|meze|"
        "creperie|diner|pho|street food|boil|beer hall|teppanyaki|fondue|raw bar|taqueria|izakaya|"
        "smokehouse|dumpling|high tea|food hall|pupuseria|taverna|poke|restaurant|bakery|dessert|"
        "brunch|supper|tasting|cooking"));
    return pattern;
}

const QRegularExpression& placePattern() {
    static const QRegularExpression pattern(QStringLiteral(
        "museum|gallery|garden|planetarium|library|zoo|aquarium|park|market|estate|lighthouse|"
        "waterfall|grotto|brewery|distillery|arcade|casino|caf\u00E9|cafe|cemetery|campus|factory|"
        "beach|boardwalk|cavern|cave|observation deck|science center|bookstore|record "
        "store|station|"
        "ferry|riverboat|observatory"));
    return pattern;
}

// Only the activity's tag is lower-cased, so the tag passed in must already be lower case.
bool hasTag(const AdventureActivity& activity, const QString& tag) {
    return std::any_of(activity.tags.cbegin(), activity.tags.cend(),
                       [&](const QString& candidate) { return candidate.toLower() == tag; });
}

// A tag or a word in the name is enough. The pattern is case-sensitive, so the name must arrive
// lower-cased.
bool isFood(const AdventureActivity& activity, const QString& lowerName) {
    return hasTag(activity, QStringLiteral("food")) || foodPattern().match(lowerName).hasMatch();
}

bool isPlace(const AdventureActivity& activity, const QString& lowerName) {
    return hasTag(activity, QStringLiteral("place")) || placePattern().match(lowerName).hasMatch();
}

} // namespace

WheelOptionPicker::WheelOptionPicker(AdventureRandom& random)
    : WheelOptionPicker(random, adventureCatalog()) {}

WheelOptionPicker::WheelOptionPicker(AdventureRandom& random,
                                     const std::vector<AdventureActivity>& catalog)
    : _random(random), _catalog(catalog) {}

bool WheelOptionPicker::matchesCategory(const AdventureActivity& activity,
                                        WheelRandomCategory category) {
    const QString lowerName = activity.name.toLower();
    switch (category) {
    case WheelRandomCategory::Any:
        return true;
    case WheelRandomCategory::Food:
        return isFood(activity, lowerName);
    case WheelRandomCategory::Place:
        return isPlace(activity, lowerName);
    case WheelRandomCategory::Activity:
        // Activity is what remains after the other two. Food and Place can overlap: a "museum
        // brunch" matches both, and so is never an Activity.
        return !isFood(activity, lowerName) && !isPlace(activity, lowerName);
    }
    return false;
}

QStringList WheelOptionPicker::pickRandomOptions(const QStringList& wheel,
                                                 WheelRandomCategory category, int count,
                                                 const QStringList& alsoExclude) {
    QSet<QString> excluded;
    for (const QString& option : wheel) {
        excluded.insert(option.toLower());
    }
    for (const QString& name : alsoExclude) {
        // These names are inserted as they are, so callers must pass them in lower case or they
        // exclude nothing.
        excluded.insert(name);
    }
    QStringList candidates;
    for (const AdventureActivity& activity : _catalog) {
        const QString key = activity.name.toLower();
        if (excluded.contains(key) || !matchesCategory(activity, category)) {
            continue;
        }
        // Marking it excluded also makes a repeated name count once.
        excluded.insert(key);
        candidates.append(activity.name);
    }
    // Shuffling before the cut is what makes the kept names a random choice instead of the first
    // ones in the catalogue.
    shuffle(candidates);
    if (count < candidates.size()) {
        // A negative count is treated as 0 and leaves an empty list. A count beyond the candidates
        // skips the cut and returns them all.
        candidates.erase(candidates.begin() + std::max(count, 0), candidates.end());
    }
    return candidates;
}

QStringList WheelOptionPicker::pickRandomMix(const QStringList& wheel, int count) {
    // Free places on the wheel cap the request. On a full wheel the limit is 0 or less, so the
    // loop stops at once and nothing is picked.
    const int limit = std::min(kWheelMaxOptions - static_cast<int>(wheel.size()), count);
    QStringList picked;
    QStringList pickedLower;
    for (const WheelRandomCategory category :
         {WheelRandomCategory::Food, WheelRandomCategory::Place, WheelRandomCategory::Activity}) {
        if (picked.size() >= limit) {
            break;
        }
        // Passing the earlier picks keeps a name that is both food and place from being chosen
        // twice.
        const QStringList one = pickRandomOptions(wheel, category, 1, pickedLower);
        if (!one.isEmpty()) {
            picked.append(one.first());
            pickedLower.append(one.first().toLower());
        }
    }
    // Fills the rest from the whole catalogue: a limit of 5 takes up to one of each kind and then
    // two more, or three if one kind had nothing left.
    if (picked.size() < limit) {
        picked.append(pickRandomOptions(wheel, WheelRandomCategory::Any,
                                        limit - static_cast<int>(picked.size()), pickedLower));
    }
    // Without this the order would give away the kinds, with food first.
    shuffle(picked);
    return picked;
}

QStringList WheelOptionPicker::labelsFor(const QStringList& wheel,
                                         const WheelWorkshopChoice& choice) {
    switch (choice.kind) {
    case WheelWorkshopKind::Manual:
        // The typed text goes on untouched; WheelOptionAppend::apply trims it and drops it when
        // blank or already present.
        return {choice.text};
    case WheelWorkshopKind::Surprise:
        return pickRandomOptions(wheel, WheelRandomCategory::Any, 1);
    case WheelWorkshopKind::Food:
        return pickRandomOptions(wheel, WheelRandomCategory::Food, 1);
    case WheelWorkshopKind::Place:
        return pickRandomOptions(wheel, WheelRandomCategory::Place, 1);
    case WheelWorkshopKind::Activity:
        return pickRandomOptions(wheel, WheelRandomCategory::Activity, 1);
    case WheelWorkshopKind::Mix:
        // The draw adds 0 to 3, so a mix asks for 3 to 6 options. It is made before the draws that
        // pick the names.
        return pickRandomMix(wheel, 3 + _random.nextInt(4));
    }
    return {};
}

WheelOptionAppend WheelOptionPicker::resolve(const QStringList& wheel,
                                             const WheelWorkshopChoice& choice) {
    return WheelOptionAppend::apply(wheel, labelsFor(wheel, choice));
}

void WheelOptionPicker::shuffle(QStringList& names) {
    // Fisher-Yates from the back, one draw per position.
    for (qsizetype length = names.size(); length > 1;) {
        // The draw covers the last open position too, so a name may stay where it is. Three names
        // take two draws, from 3 and then from 2.
        const int position = _random.nextInt(static_cast<int>(length));
        --length;
        names.swapItemsAt(length, position);
    }
}

} // namespace velmora
