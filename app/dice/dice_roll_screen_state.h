/*
 * Gives QML one object to bind to: the getters below read the session, the hold tracker or the
 * theme on demand and keep no copies. Input enters through the invokable methods, while the stage
 * reports through the four stage methods. A change in session state is announced by changed(),
 * which also sets off holdChanged(), so bindings on the hold are refreshed by both. A page calls
 * configure(), sets the stage, and calls close() when it goes.
 */
#pragma once

#include "app/dice/dice3d_controller.h"
#include "app/dice/dice3d_stage.h"
#include "app/dice/dice_impact_flash_gate.h"
#include "app/dice/dice_roll_layout.h"
#include "app/dice/dice_roll_session.h"
#include "app/dice/dice_toss_tracker.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace velmora {

// The dice roll screen's state: owns the controller of its 3D table, turns
// pointer holds into tosses, runs each roll (analytics, sound, history),
// judges craps and cee-lo through the session, gates the impact flashes and
// opens the set-up page in pick mode to change the set. QML draws.
class DiceRollScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::Dice3dStage* stage READ stage WRITE setStage NOTIFY stageChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(QString roomId READ roomId NOTIFY changed)
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor deepColor READ deepColor NOTIFY changed)
    Q_PROPERTY(QVariantList rooms READ rooms CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    Q_PROPERTY(bool rolling READ rolling NOTIFY changed)
    Q_PROPERTY(bool canRoll READ canRoll NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool isCustom READ isCustom NOTIFY changed)
    Q_PROPERTY(bool isCeeLo READ isCeeLo NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString heroText READ heroText NOTIFY changed)
    Q_PROPERTY(bool heroIsHand READ heroIsHand NOTIFY changed)
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
    Q_PROPERTY(QString rollLabel READ rollLabel NOTIFY changed)
    Q_PROPERTY(QString setCardText READ setCardText NOTIFY changed)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusDescription READ statusDescription NOTIFY changed)
    Q_PROPERTY(QColor statusColor READ statusColor NOTIFY changed)
    Q_PROPERTY(QString arenaBadge READ arenaBadge NOTIFY changed)
    Q_PROPERTY(QString arenaHint READ arenaHint CONSTANT)
    Q_PROPERTY(QString announcement READ announcement NOTIFY changed)
    Q_PROPERTY(QString refusal READ refusal NOTIFY changed)
    Q_PROPERTY(bool holding READ holding NOTIFY holdChanged)
    Q_PROPERTY(QPointF holdStart READ holdStart NOTIFY holdChanged)
    Q_PROPERTY(QPointF holdCurrent READ holdCurrent NOTIFY holdChanged)
    Q_PROPERTY(double energy READ energy NOTIFY holdChanged)
    Q_PROPERTY(QString powerText READ powerText NOTIFY holdChanged)
    Q_PROPERTY(QVariantMap tossGuide READ tossGuide NOTIFY holdChanged)
    Q_PROPERTY(bool shareVisible READ shareVisible NOTIFY changed)
    Q_PROPERTY(QRectF shareCaptureCrop READ shareCaptureCrop CONSTANT)
    Q_PROPERTY(qreal shareCaptureScale READ shareCaptureScale CONSTANT)
    Q_PROPERTY(QString shareResult READ shareResult NOTIFY changed)
    Q_PROPERTY(QString shareDetail READ shareDetail NOTIFY changed)
    Q_PROPERTY(QString shareEyebrow READ shareEyebrow NOTIFY changed)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY changed)
    Q_PROPERTY(int celebrationCount READ celebrationCount NOTIFY changed)
    Q_PROPERTY(int impactCount READ impactCount NOTIFY impactChanged)
    Q_PROPERTY(QPointF impactAlignment READ impactAlignment NOTIFY impactChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    Q_PROPERTY(bool showVortex READ showVortex NOTIFY changed)
    Q_PROPERTY(double stormIntensity READ stormIntensity NOTIFY holdChanged)
    Q_PROPERTY(QList<QColor> glyphColors READ glyphColors NOTIFY changed)
    Q_PROPERTY(int stormSeed READ stormSeed NOTIFY changed)
    Q_PROPERTY(int instantWins READ instantWins NOTIFY changed)
    Q_PROPERTY(QVariantList ceeLoRules READ ceeLoRules CONSTANT)
    Q_PROPERTY(QString ceeLoNote READ ceeLoNote CONSTANT)

public:
    explicit DiceRollScreenState(QObject* parent = nullptr);
    // For tests: a chosen entropy for the controller.
    explicit DiceRollScreenState(std::unique_ptr<OutcomeEntropy> entropy, QObject* parent = nullptr);
    ~DiceRollScreenState() override;

    // The page's parameters: "custom", "craps" or "ceeLo"; counts d6..d20
    // (empty: the mode's set; a list without a die is refused when rolled);
    // room id (empty: the mode's room); finish name.
    Q_INVOKABLE void configure(const QString& mode, const QVariantList& counts, const QString& roomId,
                               const QString& finish);

    // Null before a stage is set, and again once the stage has been destroyed.
    Dice3dStage* stage() const { return _stage; }
    void setStage(Dice3dStage* stage);
    Dice3dController* controller() const { return _controller; }
    // The reference stays valid for this object's life, but configure() assigns a new session into
    // it. Copy a value that must survive that.
    const DiceRollSession& session() const { return _session; }

    QString title() const { return _session.profile().title; }
    QString subtitle() const { return _session.subtitle(); }
    QString mode() const;
    // The room in use, not the id that was asked for: after configure() with an empty id this is
    // the mode's own room.
    QString roomId() const { return _session.environment().id; }
    QString roomName() const { return _session.environment().name; }
    QColor accent() const { return QColor::fromRgba(_session.environment().accentColor); }
    QColor deepColor() const { return QColor::fromRgba(_session.environment().deepColor); }
    static QVariantList rooms();
    bool ready() const { return _session.isReady(); }
    bool rolling() const { return _session.isRolling(); }
    // Stays true for a set without dice. That case is told by refusal(), so a press can still
    // bring up the message.
    bool canRoll() const { return _session.isReady() && !_session.isRolling(); }
    bool hasResult() const { return _session.hasResult(); }
    bool isCustom() const { return !_session.isGame(); }
    bool isCeeLo() const { return _session.mode() == DiceGameMode::ceeLo; }
    QString eyebrow() const { return _session.eyebrow(); }
    QString heroText() const { return _session.heroText(); }
    // Tells the page that heroText() is a cee-lo hand and not a number or the rolling text.
    bool heroIsHand() const { return _session.ceeLo().has_value() && !_session.isRolling(); }
    QString detailText() const { return _session.detailText(); }
    QString rollLabel() const { return _session.rollButtonLabel(); }
    QString setCardText() const { return _session.setCardText(); }
    QString statusTitle() const { return _session.statusTitle(); }
    QString statusDescription() const { return _session.statusDescription(); }
    QColor statusColor() const;
    QString arenaBadge() const { return _session.arenaBadge(); }
    static QString arenaHint() { return DiceRollSession::arenaHint(); }
    QString announcement() const { return _session.announcement(); }
    // An empty string stands for "no refusal", since QML has no optional.
    QString refusal() const { return _session.refusal().value_or(QString()); }
    bool holding() const { return _toss.holding(); }
    QPointF holdStart() const { return _toss.startPoint(); }
    QPointF holdCurrent() const { return _toss.currentPoint(); }
    double energy() const { return _toss.energy(); }
    QString powerText() const { return DiceTossTracker::badgeText(_toss.energy()); }
    QVariantMap tossGuide() const;
    bool shareVisible() const { return _session.shareVisible(); }
    static QRectF shareCaptureCrop() { return DiceRollLayout::shareCaptureCrop(); }
    static qreal shareCaptureScale() { return DiceRollLayout::kShareCaptureScale; }
    QString shareResult() const { return _session.shareResult(); }
    QString shareDetail() const { return _session.shareDetail(); }
    QString shareEyebrow() const;
    // A counter and not a flag: two equal results in a row still change it, so the page can react
    // to each.
    int resultCount() const { return _session.resultsSoFar(); }
    // Rises by one for each result to celebrate, and stands still under reduced motion.
    int celebrationCount() const { return _celebrations; }
    int impactCount() const { return _impactCount; }
    QPointF impactAlignment() const { return _impactAlignment; }
    bool reducedMotion() const;
    bool showVortex() const;
    // Mixes hold energy, rolling state and last strength, hence its tie to holdChanged(), which
    // fires for changes in either.
    double stormIntensity() const;
    QList<QColor> glyphColors() const;
    int stormSeed() const;
    int instantWins() const { return _session.instantWins(); }
    static QVariantList ceeLoRules();
    static QString ceeLoNote();

    // Where the command deck goes for the page's body size.
    Q_INVOKABLE static bool sideDeck(double width, double height) { return DiceRollLayout::sideDeck(width, height); }
    Q_INVOKABLE static double deckWidth(double width) { return DiceRollLayout::deckWidth(width); }
    Q_INVOKABLE static double bodyBottomMargin(bool side) { return DiceRollLayout::bottomMargin(side); }
    Q_INVOKABLE static bool compactDeck(double width, double height) {
        return DiceRollLayout::compact(width, height);
    }

    // Goes straight to the hold tracker and sends no signal.
    Q_INVOKABLE void setArenaSize(double width, double height);
    // `primary`: a touch, a pen or the mouse's primary button.
    Q_INVOKABLE void pointerDown(int pointerId, double x, double y, bool primary = true);
    // Moves of a pointer that does not hold the dice are ignored.
    Q_INVOKABLE void pointerMove(int pointerId, double x, double y);
    // Only the tracked pointer counts. Its release ends the hold in any case, and throws if the
    // tracker made a stroke of it.
    Q_INVOKABLE void pointerUp(int pointerId, double x, double y);
    // Ends the hold of this pointer without a throw.
    Q_INVOKABLE void pointerCancel(int pointerId);
    // Ends whatever hold there is, without needing a pointer id; harmless when there is none.
    Q_INVOKABLE void cancelHold();
    // The roll button, Space and the accessible press.
    Q_INVOKABLE void rollFromButton();
    // Ignored while the dice are in flight; a running game is not disturbed by a new room.
    Q_INVOKABLE void chooseRoom(const QString& id);
    // Opens the set-up page in pick mode (custom rolls, not in flight).
    Q_INVOKABLE void changeSet();
    Q_INVOKABLE void resetView();
    // The theme changed: the stage gets its new colours.
    Q_INVOKABLE void refreshLook();
    // The page is going away: an abandoned throw is reported once.
    Q_INVOKABLE void close();

    // Test seams: a roll as the stage's callbacks report it.
    void stageReadyChanged(bool ready);
    // Ending the roll here does not finish the throw: it stays open until a result, a failure or
    // close().
    void stageRollingChanged(bool rolling);
    // Judges, counts and stores the result. An outcome that does not match the set is ignored.
    void stageResult(const DiceRollOutcome& outcome);
    // May raise a flash; the gate spaces these out using the time the clock feeds it.
    void stageImpact(const DiceImpactEvent& event);
    // The common way in for tosses and the button. It sends snackBarRequested() for a set that
    // cannot be thrown, and does nothing while loading or rolling.
    void requestRoll(const GestureStrength& stroke);
    // A selection coming back from the set-up page.
    void applySelection(const QVariant& selection);

Q_SIGNALS:
    // Not sent when the same stage is set again.
    void stageChanged();
    // Covers everything read from session and theme. It is one signal for many properties, so
    // their bindings are all evaluated again each time.
    void changed();
    // Sent for each accepted pointer step, which keeps those frequent updates away from the
    // properties bound to changed().
    void holdChanged();
    void impactChanged();
    // The text is ready to show; it comes from the session's refusal.
    void snackBarRequested(const QString& text);

private:
    // Must follow each change of room, finish, set, theme or motion setting, or the stage goes on
    // showing the old one.
    void applyLook();
    // Call only after the session has accepted the throw; it reads the throw number that the
    // session has just raised.
    void startRoll(const GestureStrength& stroke);
    void endClock();
    std::chrono::microseconds holdTime() const;
    // Makes no checks of its own; changeSet() has made them.
    void pickSet();

    // A child of this object, so Qt deletes it with the parent. It is never null.
    Dice3dController* _controller;
    // Not owned. It turns null by itself when the stage is deleted, so test it before each use.
    QPointer<Dice3dStage> _stage;
    DiceRollSession _session;
    // Holds the pointer that has the dice, its start and current points, and the energy.
    DiceTossTracker _toss;
    // Reset at the start of each throw and moved on by _clock; with the clock stopped its time
    // stands still.
    DiceImpactFlashGate _impacts;
    // Ticks only between the start of a throw and its end.
    QTimer _clock;
    // Valid only during a hold; being invalid makes holdTime() return zero.
    QElapsedTimer _holdClock;
    // Has a value exactly while a throw awaits its result, failure or close, and then measures its
    // duration.
    std::optional<QElapsedTimer> _rollStart;
    // Never reset, not even by configure(), so a page watching for a change cannot miss one
    // through a fall back to zero.
    int _celebrations = 0;
    // Raised with each accepted impact, so a second one at the same alignment is still noticed.
    int _impactCount = 0;
    QPointF _impactAlignment;
    // Goes from false to true once and never back; a closed state cannot be reopened.
    bool _closed = false;
    // True while the set-up page is open, so a second press does not open another.
    bool _picking = false;
};

} // namespace velmora
