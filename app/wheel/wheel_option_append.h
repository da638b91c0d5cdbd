#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The outcome of appending labels to the wheel: the labels accepted (trimmed,
// new ignoring case, within the option cap) and the snack-bar text that tells
// the user what happened. Nothing changes when nothing was accepted.
struct WheelOptionAppend {
    static inline const QString kNothingAdded =
        QStringLiteral("That option is already on the wheel");

    QStringList options;
    QStringList added;
    QString message;

    bool changed() const { return !added.isEmpty(); }

    // `options` is the wheel's list with the accepted labels at the end.
    static WheelOptionAppend apply(const QStringList& current, const QStringList& labels);
    static QString messageFor(const QStringList& added);
};

} // namespace velmora
