#pragma once

#include "app/minigames/minigame_clock.h"
#include "app/minigames/ostrelle/ostrelle_generator.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace velmora {

// What an entry, clear or hint did; the screen maps it to sounds, confetti,
// history and analytics.
struct OstrelleMove {
    bool changed = false;
    // Set on the move that solved the board, with whole milliseconds since its start.
    bool solved = false;
    std::int64_t elapsedMs = 0;
};

// How one board cell is drawn.
struct OstrelleCellLook {
    QString emoji;
    QColor symbolColor;
    QColor fill;
};

// The Ostrelle board as played: entries over a generated puzzle, the selected
// cell, mistakes, hints and the reveal of Fate's hidden cell.
class OstrelleBoard {
public:
    static inline const QString kDecisionType = QStringLiteral("ostrelle");
    static inline const QString kAbandonStage = QStringLiteral("board");

    explicit OstrelleBoard(std::int64_t seed = freshSeed());

    // A new puzzle of this spec and pack; a replaced unsolved one reports nothing.
    void newPuzzle(const OstrelleSpec& spec, const OstrellePack& pack, MinigameTime now);
    void select(int index);
    OstrelleMove enter(int value, MinigameTime now);
    OstrelleMove clearSelected();
    OstrelleMove hint(MinigameTime now);

    const OstrelleSpec& spec() const { return _spec; }
    const OstrellePack& pack() const { return _pack; }
    const OstrellePuzzle& puzzle() const { return _puzzle; }
    const OstrelleGrid& entries() const { return _entries; }
    const std::optional<int>& selectedIndex() const { return _selected; }
    bool isRevealed() const { return _revealed; }
    bool isLocked(int index) const;
    int mistakes() const;
    int optionCount() const { return _spec.cellCount(); }
    std::optional<QString> abandonedStage() const;

    QString labelFor(int value) const;
    const OstrelleSymbol& fateChoice() const { return _puzzle.fateSymbol(); }
    // "Unlocked <label>" once revealed, else "<spec> - <pack>".
    QString statusText() const;
    QString mistakesText() const;
    // "<spec> - <pack>" and "<spec> · <pack>".
    QString specAndPack() const;
    QString shareDetail() const;
    QStringList historyOptions() const;
    OstrelleCellLook cellLook(int index, const QColor& tertiary) const;
    // Emoji size on the board for N = 4, 6 or 9.
    static double cellFontSize(int size, bool compact);
    // "Snack", "Tiny", "Mood", or the pack's name.
    static QString packShortLabel(const OstrellePack& pack);

private:
    OstrelleMove write(int index, int value, MinigameTime now);
    bool isOpenSelection() const;

    OstrelleGenerator _generator;
    OstrelleSpec _spec;
    OstrellePack _pack;
    OstrellePuzzle _puzzle;
    OstrelleGrid _entries;
    std::optional<int> _selected;
    bool _revealed = false;
    std::optional<MinigameTime> _startedAt;
};

} // namespace velmora
