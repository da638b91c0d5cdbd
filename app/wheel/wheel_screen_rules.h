#pragma once

#include "app/wheel/wheel_screen_mode.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

class AdventureRandom;

// Where the wheel screen puts its stage and its panel.
struct WheelScreenLayout {
    static constexpr double kWideMinWidth = 720;
    static constexpr double kWideAspect = 1.12;
    static constexpr double kNarrowPanelHeight = 270;
    static constexpr double kStackedHeaderBelow = 600;
    static constexpr double kBannerNarrowBelow = 390;

    bool wide = false;
    double panelWidth = 0;  // wide layout: the side panel
    double panelHeight = 0; // narrow layout: the bottom panel

    static WheelScreenLayout compute(double width, double height);
    // The header text sits above its buttons on a panel narrower than 600.
    static bool headerStacked(double panelWidth) { return panelWidth < kStackedHeaderBelow; }
};

// The result of pasting the clipboard onto the wheel.
struct WheelPaste {
    static inline const QString kNothingToPaste = QStringLiteral("Nothing to paste from clipboard");
    static constexpr int kMaxLineLength = 80;

    QStringList options;
    int added = 0;
    QString message;
    bool changed() const { return added > 0; }

    // Non-blank lines, trimmed, each cut to 80 characters at a grapheme
    // boundary, appended while the wheel holds fewer than 32 options; repeats
    // are kept.
    static WheelPaste apply(const QStringList& current, const std::optional<QString>& clipboard);
    static QString addedMessage(int count);
    // At most `maxLength` code units, never cutting a surrogate pair or a grapheme.
    static QString capLine(const QString& line, int maxLength = kMaxLineLength);
};

// The fixed rules and texts of the wheel screen.
struct WheelScreenRules {
    static constexpr int kHapticIntervalMs = 60;
    static constexpr double kHapticMinEnergy = 0.04;
    static constexpr int kTickIntervalMs = 50;
    static constexpr double kTickMinEnergy = 0.03;
    static constexpr double kMatrixMinSpeed = 7.0;
    static constexpr int kHintDelayMs = 700;
    static inline const QString kTitle = QStringLiteral("Spin the Wheel");
    static inline const QString kNeedsOptions = QStringLiteral("ADD AT LEAST TWO CHOICES");
    static inline const QString kRemoveWinner = QStringLiteral("Remove winner after spin");

    static bool shouldEmitDetentHaptic(qint64 nowMs, std::optional<qint64> lastMs, double energy);
    static bool shouldEmitTick(qint64 nowMs, std::optional<qint64> lastMs, double energy);
    static bool shouldTriggerMatrix(double angularVelocity);
    static double matrixIntensity(double angularVelocity);
    static double spinVolume(double energy);

    // Case-insensitive (lower-cased UTF-16), stable.
    static QStringList sorted(const QStringList& options);
    // Fisher-Yates from the back.
    static QStringList shuffled(const QStringList& options, AdventureRandom& random);
    // 4 to 6 different catalogue names, in the order drawn.
    static QStringList startingOptions(AdventureRandom& random, QStringList catalogue);
    // The list without the winner when the switch is on, the index is known,
    // more than two remain and the wheel is idle; none to keep the list.
    static std::optional<QStringList> withoutWinner(const QStringList& options, bool removeOn,
                                                    std::optional<int> winnerIndex, bool busy);

    static QString header(int count);
    static QString historyType(WheelScreenMode mode);
    static QString shareTitle(WheelScreenMode mode, const std::optional<QString>& given);
    static QString shareDetail(WheelScreenMode mode, int count, const std::optional<QString>& given);
    static QString shareText(const QString& title, const QString& winner, const QString& webAddress);
    static QString pointerAnnouncement(int number, const QString& label);
};

} // namespace velmora
