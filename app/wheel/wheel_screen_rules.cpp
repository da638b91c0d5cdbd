/*
 * Computes the wheel screen's decisions and wording as functions of their arguments, with no state
 * kept between calls. Layout, pasting, effect limits, list edits and share texts each get what
 * they need passed in, including the time and the random generator, so the same input and the same
 * draws give the same result. List functions work on a copy and return it, which leaves the caller
 * to decide whether to adopt the new list.
 */
#include "app/wheel/wheel_screen_rules.h"

#include "app/adventure/adventure_random.h"
#include "app/wheel/wheel_workshop_choice.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace velmora {

QString wheelScreenModeName(WheelScreenMode mode) {
    switch (mode) {
    case WheelScreenMode::Snap:
        return QStringLiteral("snap");
    case WheelScreenMode::Adventure:
        return QStringLiteral("adventure");
    case WheelScreenMode::Wheel:
        break;
    }
    return QStringLiteral("wheel");
}

// The match is case-sensitive, so "Snap" gives the plain wheel.
WheelScreenMode wheelScreenModeFromName(const QString& name) {
    if (name == QLatin1String("snap")) {
        return WheelScreenMode::Snap;
    }
    if (name == QLatin1String("adventure")) {
        return WheelScreenMode::Adventure;
    }
    return WheelScreenMode::Wheel;
}

WheelScreenLayout WheelScreenLayout::compute(double width, double height) {
    WheelScreenLayout layout;
    // Both tests must hold: 1000 x 700 is wide, since 1000 > 784, and its panel is 400. 750 x 700
    // passes the minimum but not the aspect test, so it is narrow.
    layout.wide = width >= kWideMinWidth && width > kWideAspect * height;
    if (layout.wide) {
        // The bounds take over at the ends: a width of 720 would give 288 and gets 320, and 1200
        // would give 480 and gets 470.
        layout.panelWidth = std::clamp(0.4 * width, 320.0, 470.0);
        layout.panelHeight = height;
    } else {
        layout.panelWidth = width;
        layout.panelHeight = kNarrowPanelHeight;
    }
    return layout;
}

QString WheelPaste::capLine(const QString& line, int maxLength) {
    if (line.size() <= maxLength) {
        return line;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
    // Holds the last boundary that still fits. If the first grapheme alone is longer than the
    // limit it stays 0 and the result is empty, which apply() then skips as a blank line.
    qsizetype cut = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at != -1 && at <= maxLength;
         at = graphemes.toNextBoundary()) {
        cut = at;
    }
    return line.left(cut);
}

QString WheelPaste::addedMessage(int count) {
    return count == 1 ? QStringLiteral("Added %1 item from clipboard").arg(count)
                      : QStringLiteral("Added %1 items from clipboard").arg(count);
}

WheelPaste WheelPaste::apply(const QStringList& current, const std::optional<QString>& clipboard) {
    WheelPaste paste;
    paste.options = current;
    if (!clipboard || clipboard->trimmed().isEmpty()) {
        paste.message = kNothingToPaste;
        return paste;
    }
    for (const QString& raw : clipboard->split(QLatin1Char('\n'))) {
        if (paste.options.size() >= kWheelMaxOptions) {
            break;
        }
        // Trimming first also drops the carriage return of a Windows line ending, so it does not
        // count towards the limit. The second trim removes a space that the cut may have left at
        // the end.
        const QString line = capLine(raw.trimmed()).trimmed();
        if (line.isEmpty()) {
            continue;
        }
        paste.options << line;
        ++paste.added;
    }
    // A full wheel ends here with "Added 0 items from clipboard", not with the nothing-to-paste
    // text.
    paste.message = addedMessage(paste.added);
    return paste;
}

bool WheelScreenRules::shouldEmitDetentHaptic(qint64 nowMs, std::optional<qint64> lastMs,
                                              double energy) {
    // Without an earlier pulse only the energy counts. After one at 1000 ms, 1059 is too soon and
    // 1060 passes.
    return energy >= kHapticMinEnergy && (!lastMs || nowMs - *lastMs >= kHapticIntervalMs);
}

bool WheelScreenRules::shouldEmitTick(qint64 nowMs, std::optional<qint64> lastMs, double energy) {
    return energy >= kTickMinEnergy && (!lastMs || nowMs - *lastMs >= kTickIntervalMs);
}

bool WheelScreenRules::shouldTriggerMatrix(double angularVelocity) {
    return std::abs(angularVelocity) >= kMatrixMinSpeed;
}

// The effect's starting speed of 7 gives 0.5, and 14 or more gives 1; the sign of the velocity
// plays no part.
double WheelScreenRules::matrixIntensity(double angularVelocity) {
    return std::clamp(std::abs(angularVelocity) / 14.0, 0.0, 1.0);
}

// Runs from 0.3 at rest to 1.0 at full energy; an energy of 0.5 gives 0.65.
double WheelScreenRules::spinVolume(double energy) {
    return 0.3 + 0.7 * std::clamp(energy, 0.0, 1.0);
}

QStringList WheelScreenRules::sorted(const QStringList& options) {
    QStringList result = options;
    std::stable_sort(result.begin(), result.end(), [](const QString& a, const QString& b) {
        return a.toLower() < b.toLower();
    });
    return result;
}

QStringList WheelScreenRules::shuffled(const QStringList& options, AdventureRandom& random) {
    QStringList result = options;
    for (qsizetype i = result.size() - 1; i > 0; --i) {
        // The bound is exclusive, so j may equal i and leave the item in place. Draws of 0 and 0
        // turn A, B, C into C, B, A and then B, C, A.
        const int j = random.nextInt(static_cast<int>(i) + 1);
        result.swapItemsAt(i, j);
    }
    return result;
}

QStringList WheelScreenRules::startingOptions(AdventureRandom& random, QStringList catalogue) {
    const int count = 4 + random.nextInt(3);
    QStringList result;
    for (int k = 0; k < count && !catalogue.isEmpty(); ++k) {
        // takeAt removes the name from the by-value copy, so no entry is drawn twice; a catalogue
        // shorter than the count is used up whole.
        result << catalogue.takeAt(random.nextInt(static_cast<int>(catalogue.size())));
    }
    return result;
}

std::optional<QStringList> WheelScreenRules::withoutWinner(const QStringList& options,
                                                           bool removeOn,
                                                           std::optional<int> winnerIndex,
                                                           bool busy) {
    if (!removeOn || !winnerIndex || options.size() <= 2 || busy || *winnerIndex < 0 ||
        *winnerIndex >= options.size()) {
        return std::nullopt;
    }
    QStringList result = options;
    result.removeAt(*winnerIndex);
    return result;
}

QString WheelScreenRules::header(int count) {
    return QStringLiteral("Options (%1/%2)").arg(count).arg(kWheelMaxOptions);
}

QString WheelScreenRules::historyType(WheelScreenMode mode) {
    return mode == WheelScreenMode::Adventure ? QStringLiteral("adventure")
                                              : QStringLiteral("wheel");
}

QString WheelScreenRules::shareTitle(WheelScreenMode mode, const std::optional<QString>& given) {
    // A given title wins even when it is empty; only nullopt selects the default.
    if (given) {
        return *given;
    }
    return mode == WheelScreenMode::Adventure ? QStringLiteral("Adventure Pick")
                                              : QStringLiteral("Wheel Spin");
}

QString WheelScreenRules::shareDetail(WheelScreenMode mode, int count,
                                      const std::optional<QString>& given) {
    if (given) {
        return *given;
    }
    return mode == WheelScreenMode::Adventure ? QStringLiteral("%1 adventures").arg(count)
                                              : QStringLiteral("%1 options").arg(count);
}

QString WheelScreenRules::shareText(const QString& title, const QString& winner,
                                    const QString& webAddress) {
    return title + QStringLiteral(": ") + winner + QStringLiteral("! \u2014 Velmora\n") + webAddress;
}

QString WheelScreenRules::pointerAnnouncement(int number, const QString& label) {
    // The label goes in last, so a "%1" typed into an option is not taken for a placeholder.
    return QStringLiteral("Pointer on option %1, %2").arg(number).arg(label);
}

} // namespace velmora
