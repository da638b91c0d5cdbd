/*
 * Exposes one board to QML through read-only properties. The constructor deals the first board,
 * and `start` and `tapCard` then change it. `changed` tells bindings to read the board's
 * properties again, while the confetti counter has its own signal.
 */
#pragma once

#include "app/minigames/match_cache/match_cache_board.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// State of the match cache page: the board, the delayed settle of a shown
// pair, and the sounds, confetti, history and analytics of a board.
class MatchCacheScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool complete READ complete NOTIFY changed)
    Q_PROPERTY(int moves READ moves NOTIFY changed)
    Q_PROPERTY(QString shareResult READ shareResult NOTIFY changed)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger NOTIFY confettiTriggerChanged)

public:
    explicit MatchCacheScreenState(QObject* parent = nullptr);
    ~MatchCacheScreenState() override;

    QVariantList cards() const;
    QString status() const { return _board.statusText(); }
    bool complete() const { return _board.isComplete(); }
    int moves() const { return _board.moves(); }
    QString shareResult() const { return _board.shareResult(); }
    int confettiTrigger() const { return _confettiTrigger; }
    // The reference is valid as long as this object lives and reflects later moves.
    const MatchCacheBoard& board() const { return _board; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void tapCard(int position);
    Q_INVOKABLE static int columnsFor(double width, double height, int count);

Q_SIGNALS:
    // One signal serves all board properties, because a single move can alter several of them.
    void changed();
    void confettiTriggerChanged();

private:
    MatchCacheBoard _board;
    // Counts cleared boards; `start` does not reset it.
    int _confettiTrigger = 0;
};

} // namespace velmora
