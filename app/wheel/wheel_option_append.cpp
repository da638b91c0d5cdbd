/*
 * Adds labels to a wheel's list in the order given, passing over blanks, repeats and whatever
 * exceeds the cap. The lower-cased set starts with the current options and grows with each
 * accepted label, so repeats within the new labels are caught too.
 */
#include "app/wheel/wheel_option_append.h"

#include "app/wheel/wheel_workshop_choice.h"

#include <QSet>

namespace velmora {

WheelOptionAppend WheelOptionAppend::apply(const QStringList& current, const QStringList& labels) {
    WheelOptionAppend result;
    result.options = current;
    QSet<QString> seen;
    for (const QString& option : current) {
        seen.insert(option.toLower());
    }
    for (const QString& label : labels) {
        const QString trimmed = label.trimmed();
        // The cap counts labels accepted so far: with two places free, a third new label is passed
        // over, while blanks and repeats use up no place.
        if (trimmed.isEmpty() || current.size() + result.added.size() >= kWheelMaxOptions) {
            continue;
        }
        const QString key = trimmed.toLower();
        if (seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        result.added.append(trimmed);
    }
    result.options.append(result.added);
    result.message = messageFor(result.added);
    return result;
}

QString WheelOptionAppend::messageFor(const QStringList& added) {
    if (added.isEmpty()) {
        return kNothingAdded;
    }
    if (added.size() == 1) {
        return QStringLiteral("Added \u201C%1\u201D").arg(added.first());
    }
    return QStringLiteral("Added %1 fresh options").arg(added.size());
}

} // namespace velmora
