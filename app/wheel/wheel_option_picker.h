#pragma once

#include "app/adventure/adventure_activity.h"
#include "app/adventure/adventure_random.h"
#include "app/wheel/wheel_option_append.h"
#include "app/wheel/wheel_workshop_choice.h"

#include <QStringList>

#include <vector>

namespace velmora {

// Turns a workshop choice into option labels drawn from the activity
// catalogue. Every draw comes from the wheel screen's own generator, so the
// picks and the wheel's winner share one unseeded source; tests script it.
class WheelOptionPicker {
public:
    // Uses the process-wide activity catalogue.
    explicit WheelOptionPicker(AdventureRandom& random);
    // The catalogue must outlive the picker.
    WheelOptionPicker(AdventureRandom& random, const std::vector<AdventureActivity>& catalog);

    static bool matchesCategory(const AdventureActivity& activity, WheelRandomCategory category);

    // Up to `count` shuffled catalogue names of the category that are neither
    // on the wheel (ignoring case) nor in `alsoExclude` (lower case).
    QStringList pickRandomOptions(const QStringList& wheel, WheelRandomCategory category, int count,
                                  const QStringList& alsoExclude = {});

    // One food, one place and one activity where the catalogue still has
    // them, topped up from the whole catalogue to min(room left, count), shuffled.
    QStringList pickRandomMix(const QStringList& wheel, int count);

    // The labels a choice stands for; the mix draws its size, 3 to 6, first.
    QStringList labelsFor(const QStringList& wheel, const WheelWorkshopChoice& choice);

    // labelsFor, then appended to the wheel's list.
    WheelOptionAppend resolve(const QStringList& wheel, const WheelWorkshopChoice& choice);

private:
    void shuffle(QStringList& names);

    AdventureRandom& _random;
    const std::vector<AdventureActivity>& _catalog;
};

} // namespace velmora
