#pragma once

#include "app/dice/dice3d_controller.h"
#include "app/quest/quest_run.h"
#include "app/quest/quest_run_host.h"
#include "app/quest/screen/quest_dice_source.h"
#include "app/platform/pause_scope.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

class Dice3dStage;

// The quest roll screen's state: owns the run, its dice controller and its
// timers, and gives the views every text, colour and size they show. The
// views call the actions below; the run decides.
class QuestRollScreenState : public QObject, public QuestRunHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString viewKey READ viewKey NOTIFY changed)
    Q_PROPERTY(QVariantList heroes READ heroes NOTIFY changed)
    Q_PROPERTY(QVariantList approaches READ approaches NOTIFY changed)
    Q_PROPERTY(QVariantMap battle READ battle NOTIFY changed)
    Q_PROPERTY(QVariantMap diePanel READ diePanel NOTIFY changed)
    Q_PROPERTY(QVariantMap complete READ complete NOTIFY changed)
    Q_PROPERTY(QVariantMap appBarAction READ appBarAction NOTIFY changed)
    Q_PROPERTY(QString headerTitle READ headerTitle CONSTANT)
    Q_PROPERTY(QString headerText READ headerText CONSTANT)
    Q_PROPERTY(int impactTrigger READ impactTrigger NOTIFY changed)
    Q_PROPERTY(QColor impactColor READ impactColor NOTIFY changed)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger NOTIFY changed)
    Q_PROPERTY(bool renderFallback READ renderFallback CONSTANT)
    Q_PROPERTY(QStringList log READ log NOTIFY changed)
    Q_PROPERTY(QVariantList stats READ stats NOTIFY changed)
    Q_PROPERTY(QVariantList compactStats READ compactStats NOTIFY changed)
    // The map's tiles are never lower than 44 in these layouts: captions always show.
    Q_PROPERTY(QVariantList mapTiles READ mapTileList NOTIFY changed)

public:
    explicit QuestRollScreenState(QObject* parent = nullptr);
    // For tests: a scripted dice source and a fixed seed.
    QuestRollScreenState(std::unique_ptr<QuestDiceSource> dice, std::int64_t seed, QObject* parent = nullptr);
    ~QuestRollScreenState() override;

    // The flat stage stands in for the 3D one (view tests; no 3D surface).
    static void setFlatStageOnly(bool on);
    static bool renderFallback();

    QString phase() const;
    QString viewKey() const;
    QVariantList heroes() const;
    QVariantList approaches() const;
    QVariantMap battle() const;
    QVariantMap diePanel() const;
    QVariantMap complete() const;
    QVariantMap appBarAction() const;
    static QString headerTitle();
    static QString headerText();
    int impactTrigger() const { return _run->impactTrigger(); }
    QColor impactColor() const { return QColor::fromRgba(_run->impactColor()); }
    int confettiTrigger() const { return _confettiTrigger; }
    QStringList log() const { return _run->log(); }
    const QuestRun& run() const { return *_run; }
    QVariantList stats() const { return statsPills(false); }
    QVariantList compactStats() const { return statsPills(true); }
    QVariantList mapTileList() const { return mapTiles(false, 72); }

    // {mode, compact, gap, sidePadding, verticalPadding, stats, map, approaches, diePanel, battleCard, battleStage}
    Q_INVOKABLE static QVariantMap runLayout(double width, double height);
    Q_INVOKABLE static bool setupCompact(double width, double height);
    // Stats pills and map tiles of the current run.
    Q_INVOKABLE QVariantList statsPills(bool compact) const;
    Q_INVOKABLE QVariantList mapTiles(bool compact, double tileHeight) const;

    Q_INVOKABLE void selectHero(int index);
    Q_INVOKABLE void selectApproach(int index);
    Q_INVOKABLE void start();
    Q_INVOKABLE void reset();
    // The app bar's one action: a new quest outside a run, leaving it during one.
    Q_INVOKABLE void triggerAppBarAction();
    // The die panel's tap; nothing unless the panel is tappable.
    Q_INVOKABLE void rollRoom();
    Q_INVOKABLE void resetDiceView();
    // The run view's dice table: the screen's controller, set and look.
    Q_INVOKABLE void attachDiceStage(velmora::Dice3dStage* stage);
    Q_INVOKABLE void setDiceReady(bool ready);

    // QuestRunHost
    QCoro::Task<DiceRollOutcome> rollDice(DiceSpec spec) override;
    void showDice(const DiceSpec& spec) override;
    QCoro::Task<void> pause(int milliseconds) override;
    void startBattleTimer(int milliseconds) override;
    void cancelBattleTimer() override;
    void startToastTimer(int milliseconds) override;
    void cancelToastTimer() override;
    QDateTime now() const override;
    void playDiceRoll() override;
    void playWinSound() override;
    void playDuelHit() override;
    void playConfetti() override;
    void runChanged() override;

Q_SIGNALS:
    void changed();
    // Only when the phase itself changes: the shown view follows it.
    void phaseChanged();

private:
    std::unique_ptr<QuestDiceSource> _dice;
    Dice3dController _controller;
    std::unique_ptr<QuestRun> _run;
    PauseScope _pauses;
    QTimer _battleTimer;
    QTimer _toastTimer;
    QPointer<Dice3dStage> _diceStage;
    int _confettiTrigger = 0;
    QuestPhase _shownPhase = QuestPhase::setup;
};

} // namespace velmora
