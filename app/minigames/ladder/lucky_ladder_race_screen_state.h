/*
 * Declares the object that QML binds to and that the race uses as its host, so calls run both ways
 * through it. The page calls the invokable methods, these forward to the race or the dice
 * controller, and the race answers through raceChanged(), which emits the one signal behind nearly
 * all properties. Optional values and counts are reduced to plain strings and booleans for QML.
 * The order of the data members matters, because the race is built last and uses this object while
 * it is being built.
 */
#pragma once

#include "app/dice/dice3d_controller.h"
#include "app/minigames/ladder/ladder_race_host.h"
#include "app/minigames/ladder/ladder_race_play.h"
#include "app/platform/pause_scope.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The header only names the type in pointers. The source file includes its definition before
// calling into it.
class Dice3dStage;

// State of the lucky ladder page: owns the race and the handle of its dice
// table, answers the race's needs (the die, the waits, the sounds, history
// and decision events) and hands the page what it draws.
class LuckyLadderRaceScreenState : public QObject, public LadderRaceHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int target READ target CONSTANT)
    Q_PROPERTY(int playerPosition READ playerPosition NOTIFY changed)
    Q_PROPERTY(int fatePosition READ fatePosition NOTIFY changed)
    Q_PROPERTY(int playerMarker READ playerMarker NOTIFY changed)
    Q_PROPERTY(int fateMarker READ fateMarker NOTIFY changed)
    Q_PROPERTY(bool playerShielded READ playerShielded NOTIFY changed)
    Q_PROPERTY(bool fateShielded READ fateShielded NOTIFY changed)
    Q_PROPERTY(bool playerDouble READ playerDouble NOTIFY changed)
    Q_PROPERTY(bool fateDouble READ fateDouble NOTIFY changed)
    Q_PROPERTY(bool playerSnared READ playerSnared NOTIFY changed)
    Q_PROPERTY(bool fateSnared READ fateSnared NOTIFY changed)
    Q_PROPERTY(int lastRoll READ lastRoll NOTIFY changed)
    Q_PROPERTY(int playerRolls READ playerRolls NOTIFY changed)
    Q_PROPERTY(int fateRolls READ fateRolls NOTIFY changed)
    Q_PROPERTY(bool rolling READ rolling NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    Q_PROPERTY(bool dieAvailable READ dieAvailable NOTIFY changed)
    Q_PROPERTY(bool holdingDie READ holdingDie NOTIFY changed)
    Q_PROPERTY(bool playerTurn READ playerTurn NOTIFY changed)
    Q_PROPERTY(QString turnBadge READ turnBadge NOTIFY changed)
    Q_PROPERTY(QString launchBadge READ launchBadge NOTIFY changed)
    Q_PROPERTY(QString launchBadgeIcon READ launchBadgeIcon NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString toastText READ toastText NOTIFY changed)
    Q_PROPERTY(bool toastFromPlayer READ toastFromPlayer NOTIFY changed)
    Q_PROPERTY(QString winnerName READ winnerName NOTIFY changed)
    Q_PROPERTY(QString prize READ prize NOTIFY changed)
    Q_PROPERTY(bool playerWon READ playerWon NOTIFY changed)
    Q_PROPERTY(QString rewardHeadline READ rewardHeadline NOTIFY changed)
    Q_PROPERTY(QString resultAlert READ resultAlert NOTIFY changed)
    Q_PROPERTY(QString shareResult READ shareResult NOTIFY changed)
    Q_PROPERTY(QString shareStatistic READ shareStatistic NOTIFY changed)
    Q_PROPERTY(QString diePanelName READ diePanelName NOTIFY changed)
    Q_PROPERTY(int burstTrigger READ burstTrigger NOTIFY changed)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger NOTIFY confettiTriggerChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(QVariantList cells READ cells CONSTANT)
    Q_PROPERTY(QVariantList ruleRows READ ruleRows CONSTANT)
    Q_PROPERTY(QVariantList guideBits READ guideBits CONSTANT)
    Q_PROPERTY(QString rulesTitle READ rulesTitle CONSTANT)
    Q_PROPERTY(QString rulesIntroduction READ rulesIntroduction CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    explicit LuckyLadderRaceScreenState(QObject* parent = nullptr);
    // Runs close(), so deleting the state without closing it first still detaches the table.
    ~LuckyLadderRaceScreenState() override;

    // Gives direct access to the race. Changes made through it reach the page only when the race
    // calls raceChanged().
    LadderRacePlay& play() { return _play; }
    const LadderRacePlay& play() const { return _play; }
    Dice3dController& diceController() { return _dice; }

    // The finish rung, 24. It is fixed, so the property is constant and has no signal.
    static int target();
    int playerPosition() const { return _play.position(RaceActor::player); }
    int fatePosition() const { return _play.position(RaceActor::fate); }
    // The marker is read apart from the rule position above. Drawing and markerShift use the
    // marker, so the two should not be swapped for each other.
    int playerMarker() const { return _play.marker(RaceActor::player); }
    int fateMarker() const { return _play.marker(RaceActor::fate); }
    // Shields are a count without an upper bound, but the page learns only whether there is one: 1
    // and 3 look the same, and spending one of two changes nothing here.
    bool playerShielded() const { return racer(RaceActor::player).shields > 0; }
    bool fateShielded() const { return racer(RaceActor::fate).shields > 0; }
    bool playerDouble() const { return racer(RaceActor::player).doubleNext; }
    bool fateDouble() const { return racer(RaceActor::fate).doubleNext; }
    bool playerSnared() const { return racer(RaceActor::player).snared; }
    bool fateSnared() const { return racer(RaceActor::fate).snared; }
    int lastRoll() const { return _play.lastRoll(); }
    int playerRolls() const { return _play.race().rolls(RaceActor::player); }
    int fateRolls() const { return _play.race().rolls(RaceActor::fate); }
    bool rolling() const { return _play.rolling(); }
    bool finished() const { return _play.finished(); }
    bool dieAvailable() const { return _play.dieAvailable(); }
    bool holdingDie() const { return _play.press().holding(); }
    // False means it is fate's turn, not that no one may roll. Whether the die can be used is told
    // by dieAvailable().
    bool playerTurn() const { return _play.turn() == RaceActor::player; }
    QString turnBadge() const;
    QString launchBadge() const;
    QString launchBadgeIcon() const;
    QString message() const { return _play.message(); }
    // An empty string stands for no toast, as QML cannot read a std::optional.
    QString toastText() const { return _play.toastText().value_or(QString()); }
    bool toastFromPlayer() const { return _play.toastActor() == RaceActor::player; }
    // "Winner" before there is one.
    QString winnerName() const;
    // Empty until a prize is set, for the same reason as the toast text.
    QString prize() const { return _play.prize().value_or(QString()); }
    bool playerWon() const { return _play.playerWon(); }
    QString rewardHeadline() const;
    // What screen readers hear at the finish; empty while the race runs.
    QString resultAlert() const;
    QString shareResult() const;
    QString shareStatistic() const;
    QString diePanelName() const;
    // This counter belongs to the race and is announced by changed(). The confetti counter below
    // is kept here and has its own signal.
    int burstTrigger() const { return _play.burstTrigger(); }
    int confettiTrigger() const { return _confettiTrigger; }
    bool reducedMotion() const;
    // These lists are built anew on each call. Their properties are constant, so they must not
    // come to depend on the state of a race.
    static QVariantList cells();
    static QVariantList ruleRows();
    static QVariantList guideBits();
    static QString rulesTitle();
    static QString rulesIntroduction();
    static QString title();

    // {landscape, compact} for the content area.
    Q_INVOKABLE static QVariantMap layout(double width, double height);
    // Turns a rung into its place on the drawn board. markerPlacement takes this slot and not the
    // rung, so the page has to convert first.
    Q_INVOKABLE static int slotOfRung(int rung);
    Q_INVOKABLE static QPointF markerPlacement(int slot, double boardSide, double shift);
    // A QML binding does not see which values a method call reads. It has to read playerMarker and
    // fateMarker itself to be evaluated again when a marker moves.
    Q_INVOKABLE double markerShift(bool player) const;

    // The page's dice table: attaches it to the race's controller with the
    // race's set, look and callbacks.
    Q_INVOKABLE void attachStage(velmora::Dice3dStage* stage);
    // The size and the pointer positions below should share one coordinate system, that of the die
    // panel, since both go to the race unchanged.
    Q_INVOKABLE void setPanelSize(double width, double height);
    // Only forwards to the race, which keeps track of whether one is running.
    Q_INVOKABLE void start() { _play.start(); }
    Q_INVOKABLE void handleDieTap() { _play.handleDieTap(); }
    // The id lets the race tell several fingers apart, so the page must send the same id for the
    // down, move, up and cancel of one touch.
    Q_INVOKABLE void pointerDown(int pointerId, double x, double y, bool primaryButton);
    Q_INVOKABLE void pointerMove(int pointerId, double x, double y);
    Q_INVOKABLE void pointerUp(int pointerId, double x, double y);
    Q_INVOKABLE void pointerCancel(int pointerId);
    // Goes straight to the dice controller. The race is not told, as its state does not change.
    Q_INVOKABLE void resetView() { _dice.resetView(); }
    // The page is going away: logs an unfinished race and lets the table go.
    Q_INVOKABLE void close();

    // LadderRaceHost
    QCoro::Task<int> rollDie(GestureStrength gesture, bool reducedMotion) override;
    // Asks the controller directly, while the race's own ready flag is fed by the stage callbacks
    // set in attachStage.
    bool isDieReady() const override { return _dice.isReady(); }
    QCoro::Task<void> pause(int milliseconds) override;
    // The one source of time for the race, so moments it compares come from the same clock.
    MinigameTime now() const override { return MinigameClock::now(); }
    // The pickup calls move only the die on the table. A pickup ends either by being released for
    // a roll or by being cancelled.
    void beginPickup(QPointF point) override { _dice.beginPickup(point); }
    void movePickup(QPointF point) override { _dice.movePickup(point); }
    void releasePickupForRoll() override { _dice.releasePickupForRoll(); }
    void cancelPickup() override { _dice.cancelPickup(); }
    void playDiceRoll() override;
    void playWinSound() override;
    void playDuelHit() override;
    void playConfetti() override;
    // The desktop has no haptics.
    void haptic(LadderHaptic) override {}
    // Logging returns nothing to the race, so a race goes on whether or not an event could be
    // sent.
    void logStarted(const QString& type, int optionCount) override;
    void logCompleted(const QString& type, int optionCount, qint64 elapsedMs) override;
    void logAbandoned(const QString& stage, const QString& type, int optionCount) override;
    void addHistory(const QString& type, const QString& result,
                    const QStringList& options) override;
    void debugLine(const QString& line) override;
    // Every property notified by changed() is read again on each call, so the getters behind them
    // should stay cheap.
    void raceChanged() override { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
    // Kept apart from changed(), so ordinary race updates do not touch the confetti binding.
    void confettiTriggerChanged();
    void reducedMotionChanged();

private:
    // Shared by the shield and flag getters above, which read the rule state afresh each time and
    // keep no copy.
    const LadderRacer& racer(RaceActor actor) const { return _play.race().racer(actor); }

    // Declared before `_play`, so it is built earlier and destroyed later. The race can therefore
    // reach the controller through the host methods during its whole life.
    Dice3dController _dice;
    // Not owned. It turns null by itself when the page destroys the table first, which is why its
    // users test it.
    QPointer<Dice3dStage> _stage;
    int _confettiTrigger = 0;
    // Set once by close() and never cleared, so a new race page needs a new state object.
    bool _closed = false;
    // Also declared ahead of the race, because a race that starts during construction may already
    // ask for a wait.
    PauseScope _pauses;
    // Last: it starts a race through this host.
    LadderRacePlay _play;
};

} // namespace velmora
