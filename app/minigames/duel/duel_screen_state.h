/*
 * Exposes the duel to QML through two groups of properties, each with one notify signal.
 * Properties read from the session change with phaseChanged, while those read from the arena
 * change with frame, about every 16 ms during play. Arena getters test the optional game first and
 * return a resting value when it is empty, so bindings can be evaluated in any phase. A new
 * property must use the signal of the object it reads from, or QML will keep showing an old value.
 */
#pragma once

#include "app/minigames/duel/duel_game.h"
#include "app/minigames/duel/duel_session.h"
#include "app/minigames/duel/duel_setup_layout.h"
#include "app/tactile/seeded_random.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// State of the duel page: set-up, the arena's frame clock and taps, and the
// winner. The arena is made anew on every DUEL and dropped at the goal.
class DuelScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(QString optionA READ optionA NOTIFY phaseChanged)
    Q_PROPERTY(QString optionB READ optionB NOTIFY phaseChanged)
    Q_PROPERTY(QString winnerName READ winnerName NOTIFY phaseChanged)
    Q_PROPERTY(bool winnerIsBlue READ winnerIsBlue NOTIFY phaseChanged)
    Q_PROPERTY(QString matchupLine READ matchupLine NOTIFY phaseChanged)
    Q_PROPERTY(QString hitsLabel READ hitsLabel NOTIFY phaseChanged)
    Q_PROPERTY(QString durationLabel READ durationLabel NOTIFY phaseChanged)
    Q_PROPERTY(QString shareResult READ shareResult NOTIFY phaseChanged)
    Q_PROPERTY(QString shareDetail READ shareDetail NOTIFY phaseChanged)
    Q_PROPERTY(QStringList shareStats READ shareStats NOTIFY phaseChanged)
    // The arena, refreshed every frame while a game runs.
    Q_PROPERTY(QPointF puck READ puck NOTIFY frame)
    Q_PROPERTY(double puckSize READ puckSize NOTIFY frame)
    Q_PROPERTY(double intensity READ intensity NOTIFY frame)
    Q_PROPERTY(QString rallyLabel READ rallyLabel NOTIFY frame)
    Q_PROPERTY(bool showsStrikeHint READ showsStrikeHint NOTIFY frame)
    Q_PROPERTY(QString topBanner READ topBanner NOTIFY frame)
    Q_PROPERTY(QString bottomBanner READ bottomBanner NOTIFY frame)
    Q_PROPERTY(bool topStunned READ topStunned NOTIFY frame)
    Q_PROPERTY(bool bottomStunned READ bottomStunned NOTIFY frame)
    Q_PROPERTY(int impactCount READ impactCount NOTIFY frame)
    Q_PROPERTY(QPointF impactAlignment READ impactAlignment NOTIFY frame)
    Q_PROPERTY(QColor impactColor READ impactColor NOTIFY frame)

public:
    // Timer interval in milliseconds: 1000 / 16 gives about 62 ticks a second. The arena is passed
    // the clock time on each tick, so a late timeout still reports the real time.
    static constexpr int kFrameMs = 16;

    explicit DuelScreenState(QObject* parent = nullptr);
    ~DuelScreenState() override;

    QString phase() const;
    QString optionA() const { return _session.optionA(); }
    QString optionB() const { return _session.optionB(); }
    // Empty until a goal has been recorded, and again after playAgain().
    QString winnerName() const { return _session.winnerName().value_or(QString()); }
    bool winnerIsBlue() const { return _session.winnerIsBlue(); }
    QString matchupLine() const { return _session.matchupLine(); }
    QString hitsLabel() const { return _session.hitsLabel(); }
    QString durationLabel() const { return _session.durationLabel(); }
    QString shareResult() const { return _session.shareResult(); }
    QString shareDetail() const { return _session.shareDetail(); }
    // The session has one line of statistics; it is wrapped in a list because the property is a
    // QStringList.
    QStringList shareStats() const { return {_session.shareStat()}; }

    // Without a game the puck rests at (0.5, 0.5).
    QPointF puck() const { return _game ? _game->puck() : QPointF(0.5, 0.5); }
    double puckSize() const { return _game ? _game->puckSize() : DuelGame::kBasePuckSize; }
    double intensity() const { return _game ? _game->intensity() : 0.0; }
    QString rallyLabel() const;
    // Also true without an arena, so the hint is already on before the serve.
    bool showsStrikeHint() const { return !_game || _game->showsStrikeHint(); }
    QString topBanner() const;
    QString bottomBanner() const;
    bool topStunned() const;
    bool bottomStunned() const;
    // Falls back to 0 when the arena is dropped, so the count does not run on from one duel to the
    // next.
    int impactCount() const { return _game ? _game->impactCount() : 0; }
    QPointF impactAlignment() const { return _game ? _game->impactAlignment() : QPointF(); }
    QColor impactColor() const { return _game ? _game->impactColor() : QColor(Qt::white); }
    // Empty before the first duel and after each goal; check it before use.
    const std::optional<DuelGame>& game() const { return _game; }

    // Either enters the game phase or emits snackBarRequested and changes nothing.
    Q_INVOKABLE void startDuel(const QString& optionA, const QString& optionB);
    // A pointer went down at (x, y) of the whole arena (w x h).
    Q_INVOKABLE void tapDown(double x, double y, double width, double height, bool topPlayer);
    Q_INVOKABLE void playAgain();
    // {wide, compact, short} for the page body; the text scale comes from the platform.
    Q_INVOKABLE static QVariantMap setupLayout(double width, double height, double bottomInset);
    // Strict comparison: a height of 599 is short, 600 is not.
    Q_INVOKABLE static bool isShortWinner(double height) { return height < kDuelWinnerShortHeight; }

Q_SIGNALS:
    // One signal covers every session property, so emit it only after the session is fully
    // updated.
    void phaseChanged();
    void frame();
    void snackBarRequested(const QString& text);

private:
    void tick();

    DuelSession _session;
    // Decides whether tick() and tapDown() do anything: both return early while it is empty.
    std::optional<DuelGame> _game;
    // Seeded once when the screen is made, then passed to the serve of each duel.
    SeededRandom _random;
    QTimer _ticker;
};

} // namespace velmora
