#pragma once

#include "app/dice/dice_setup_composer.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The dice set-up page's state: the composer's counts, finish and room as
// properties, its actions as invokables, and where the page leads: the dice
// roll screen, or back to the roll screen with the choice in pick mode.
class DiceSetupScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pickMode READ pickMode NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList presetLabels READ presetLabels CONSTANT)
    Q_PROPERTY(int selectedPreset READ selectedPreset NOTIFY changed)
    Q_PROPERTY(QVariantList kinds READ kinds NOTIFY changed)
    Q_PROPERTY(QString finish READ finish NOTIFY changed)
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QVariantList rooms READ rooms CONSTANT)
    Q_PROPERTY(QVariantList games READ games CONSTANT)
    Q_PROPERTY(QString throwLabel READ throwLabel NOTIFY changed)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY changed)
    Q_PROPERTY(double wideWidth READ wideWidth CONSTANT)

public:
    explicit DiceSetupScreenState(QObject* parent = nullptr);

    // The page's parameters: counts d6..d20 (empty: one d6), finish and room
    // ids (empty: the defaults), and pick mode.
    Q_INVOKABLE void configure(const QVariantList& counts, const QString& finish, const QString& roomId,
                               bool pickMode);

    bool pickMode() const { return _pickMode; }
    static QString title() { return QStringLiteral("Build Your Dice"); }
    static QStringList presetLabels();
    int selectedPreset() const;
    QVariantList kinds() const;
    QString finish() const { return finishName(_composer.finish()); }
    QString roomId() const { return _composer.environment().id; }
    static QVariantList rooms();
    static QVariantList games();
    QString throwLabel() const { return _composer.throwLabel(_pickMode); }
    QString countLabel() const { return _composer.countLabel(); }
    static double wideWidth() { return DiceSetupComposer::kWideWidth; }
    const DiceSetupComposer& composer() const { return _composer; }

    Q_INVOKABLE void selectPreset(int index);
    // A kind by name ("d6") and a step of +1 or -1.
    Q_INVOKABLE void changeCount(const QString& kind, int step);
    Q_INVOKABLE void chooseFinish(const QString& finish);
    Q_INVOKABLE void chooseRoom(const QString& id);
    // The throw button: opens the roll screen, or hands the choice back.
    Q_INVOKABLE void throwDice();
    // "craps" or "ceeLo".
    Q_INVOKABLE void openGame(const QString& mode);

    // The roll screen's page parameters and the pick-mode answer.
    static QVariantMap rollScreenProperties(const QString& mode, const DiceSetupSelection& selection);
    static QVariantMap selectionToVariant(const DiceSetupSelection& selection);
    // None for a value that does not hold a set of at least one die.
    static std::optional<DiceSetupSelection> selectionFromVariant(const QVariant& value);
    static QVariantList countsToVariant(const DiceSpec& spec);
    // "themed", else classic white.
    static DiceFinish finishNamed(const QString& name);

Q_SIGNALS:
    void changed();

private:
    DiceSetupComposer _composer;
    bool _pickMode = false;
};

} // namespace velmora
