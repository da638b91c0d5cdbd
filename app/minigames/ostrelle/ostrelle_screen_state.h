/*
 * Presents one OstrelleBoard to QML as properties and invokable actions. Most getters compute
 * their value from _board when read, so the board stays the single source of truth. Every property
 * except confettiTrigger notifies through the shared changed(), so one emission refreshes the
 * whole page. A new property that reads the board can use the same signal, provided whatever
 * alters it emits changed().
 */
#pragma once

#include "app/minigames/ostrelle/ostrelle_board.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// State of the Ostrelle page: the board, its chips, legend and keypad, and
// the reveal's confetti, sound, history and analytics.
class OstrelleScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tertiary READ tertiary WRITE setTertiary NOTIFY changed)
    Q_PROPERTY(int size READ size NOTIFY changed)
    Q_PROPERTY(int boxRows READ boxRows NOTIFY changed)
    Q_PROPERTY(int boxCols READ boxCols NOTIFY changed)
    Q_PROPERTY(QVariantList specs READ specs NOTIFY changed)
    Q_PROPERTY(QVariantList packs READ packs NOTIFY changed)
    Q_PROPERTY(QVariantList cells READ cells NOTIFY changed)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)
    Q_PROPERTY(QVariantList keys READ keys NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString mistakesText READ mistakesText NOTIFY changed)
    Q_PROPERTY(int mistakes READ mistakes NOTIFY changed)
    Q_PROPERTY(bool revealed READ revealed NOTIFY changed)
    Q_PROPERTY(QString fateLabel READ fateLabel NOTIFY changed)
    Q_PROPERTY(QString specAndPack READ specAndPack NOTIFY changed)
    Q_PROPERTY(QString shareDetail READ shareDetail NOTIFY changed)
    Q_PROPERTY(int confettiTrigger READ confettiTrigger NOTIFY confettiTriggerChanged)

public:
    explicit OstrelleScreenState(QObject* parent = nullptr);
    ~OstrelleScreenState() override;

    // The only writable property; the others change through the invokable methods or the solve
    // handling.
    QColor tertiary() const { return _tertiary; }
    void setTertiary(const QColor& color);
    int size() const { return _board.spec().size; }
    int boxRows() const { return _board.spec().boxRows; }
    int boxCols() const { return _board.spec().boxCols; }
    QVariantList specs() const;
    QVariantList packs() const;
    QVariantList cells() const;
    QVariantList legend() const;
    QVariantList keys() const;
    QString status() const { return _board.statusText(); }
    QString mistakesText() const { return _board.mistakesText(); }
    int mistakes() const { return _board.mistakes(); }
    bool revealed() const { return _board.isRevealed(); }
    QString fateLabel() const { return _board.fateChoice().label; }
    QString specAndPack() const { return _board.specAndPack(); }
    QString shareDetail() const { return _board.shareDetail(); }
    int confettiTrigger() const { return _confettiTrigger; }
    // Read-only access for C++ callers; changing the board behind this class would skip changed()
    // and leave the page out of date.
    const OstrelleBoard& board() const { return _board; }

    // -1 keeps the current spec or pack.
    Q_INVOKABLE void newPuzzle(int spec = -1, int pack = -1);
    // Emits changed() on every call, even if the selection stays the same.
    Q_INVOKABLE void select(int index);
    Q_INVOKABLE void enter(int value);
    Q_INVOKABLE void clearSelected();
    Q_INVOKABLE void hint();
    Q_INVOKABLE static double cellFontSize(int size, bool compact) {
        return OstrelleBoard::cellFontSize(size, compact);
    }
    // The limit is exclusive: 799.5 is compact, 800 is not.
    Q_INVOKABLE static bool isCompact(double height) { return height < 800; }

Q_SIGNALS:
    void changed();
    // Kept apart from changed() so that ordinary moves do not notify the confetti binding.
    void confettiTriggerChanged();

private:
    // Every action that yields an OstrelleMove must end here, or the page is not refreshed and a
    // solve goes unrecorded.
    void afterMove(const OstrelleMove& move);

    OstrelleBoard _board;
    QColor _tertiary = Qt::white;
    // Only ever goes up, by one per solve; a new puzzle does not reset it.
    int _confettiTrigger = 0;
};

} // namespace velmora
