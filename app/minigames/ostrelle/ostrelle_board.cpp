/*
 * Keeps a puzzle in play as two grids: the generated givens, which stay fixed until the next
 * puzzle, and the entries that start as their copy. `newPuzzle` has to come first, since it fills
 * both and starts the clock. Entries and hints pass through `write`, which compares the whole grid
 * with the solution and, on a match, stops the clock and sets `_revealed`; after that no move
 * changes the board. The look and text methods compute their results from this state on each call.
 */
#include "app/minigames/ostrelle/ostrelle_board.h"

#include "app/minigames/minigame_colors.h"

namespace velmora {

namespace {

constexpr QRgb kWrongRed = 0xFFE57373;   // red 300
constexpr QRgb kFateAmber = 0xFFFFE082;  // amber 200

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

OstrelleBoard::OstrelleBoard(std::int64_t seed) : _generator(seed) {}

void OstrelleBoard::newPuzzle(const OstrelleSpec& spec, const OstrellePack& pack, MinigameTime now) {
    // Generated before any member of the running game is replaced, so an ArgumentError for a bad
    // spec leaves the current puzzle and entries as they were.
    OstrellePuzzle puzzle = _generator.generate(spec, pack);
    _spec = spec;
    _pack = pack;
    _puzzle = std::move(puzzle);
    _entries = _puzzle.puzzle;
    _selected.reset();
    _revealed = false;
    _startedAt = now;
}

// Locked cells can be selected too, which highlights equal symbols elsewhere. An index out of
// range keeps the old selection.
void OstrelleBoard::select(int index) {
    if (index >= 0 && index < _spec.cellCount()) {
        _selected = index;
    }
}

// Reads the givens, not the entries, so a cell the player has filled stays editable.
bool OstrelleBoard::isLocked(int index) const {
    return index >= 0 && index < static_cast<int>(_puzzle.puzzle.size()) &&
           _puzzle.puzzle.at(static_cast<std::size_t>(index)) != 0;
}

bool OstrelleBoard::isOpenSelection() const { return _selected && !isLocked(*_selected) && !_revealed; }

OstrelleMove OstrelleBoard::enter(int value, MinigameTime now) {
    if (!isOpenSelection() || value < 1 || value > _spec.size) {
        return {};
    }
    return write(*_selected, value, now);
}

OstrelleMove OstrelleBoard::clearSelected() {
    if (!isOpenSelection()) {
        return {};
    }
    // Clearing bypasses `write` and its solved check, because a full solution contains no 0.
    _entries[static_cast<std::size_t>(*_selected)] = 0;
    return {true, false, 0};
}

// An unlocked selection is overwritten even when it is already filled; otherwise the first empty
// cell is used. A full board without such a selection gets no hint, even if mistakes remain. The
// selection itself does not move.
OstrelleMove OstrelleBoard::hint(MinigameTime now) {
    if (_revealed) {
        return {};
    }
    std::optional<int> target;
    if (_selected && !isLocked(*_selected)) {
        target = _selected;
    } else {
        for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
            if (_entries.at(static_cast<std::size_t>(i)) == 0) {
                target = i;
                break;
            }
        }
    }
    if (!target) {
        return {};
    }
    return write(*target, _puzzle.solution.at(static_cast<std::size_t>(*target)), now);
}

OstrelleMove OstrelleBoard::write(int index, int value, MinigameTime now) {
    _entries[static_cast<std::size_t>(index)] = value;
    OstrelleMove move{true, false, 0};
    // Equality also proves that the grid is full. The elapsed time has to be read before
    // `_startedAt` is reset, and the reset keeps a finished board from being reported as
    // abandoned.
    if (_entries == _puzzle.solution) {
        move.solved = true;
        move.elapsedMs = _startedAt ? wholeMillisecondsBetween(*_startedAt, now) : 0;
        _startedAt.reset();
        _revealed = true;
    }
    return move;
}

int OstrelleBoard::mistakes() const {
    int count = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // Empty cells are not mistakes: entries 2, 0, 3 against a solution of 2, 1, 4 count as 1.
        count += _entries[i] != 0 && _entries[i] != _puzzle.solution.at(i) ? 1 : 0;
    }
    return count;
}

std::optional<QString> OstrelleBoard::abandonedStage() const {
    if (_revealed || !_startedAt) {
        return std::nullopt;
    }
    return kAbandonStage;
}

QString OstrelleBoard::labelFor(int value) const {
    // Values start at 1 but symbols at index 0, so value 3 reads index 2. The 0 of an empty cell
    // gives an empty string.
    if (value < 1 || value > _puzzle.symbols.size()) {
        return {};
    }
    return _puzzle.symbols.at(value - 1).emoji;
}

QString OstrelleBoard::specAndPack() const { return _spec.label + QStringLiteral(" - ") + _pack.name; }

QString OstrelleBoard::shareDetail() const {
    return _spec.label + QStringLiteral(" \u00B7 ") + _pack.name;
}

QString OstrelleBoard::statusText() const {
    if (_revealed) {
        return QStringLiteral("Unlocked ") + fateChoice().label;
    }
    return specAndPack();
}

QString OstrelleBoard::mistakesText() const {
    return QString::number(mistakes()) + QStringLiteral(" mistakes");
}

QStringList OstrelleBoard::historyOptions() const {
    QStringList options{_spec.label, _pack.name};
    for (const OstrelleSymbol& symbol : _puzzle.symbols) {
        options.append(symbol.emoji + QLatin1Char(' ') + symbol.label);
    }
    return options;
}

OstrelleCellLook OstrelleBoard::cellLook(int index, const QColor& tertiary) const {
    const auto at = static_cast<std::size_t>(index);
    const int entry = _entries.at(at);
    const bool wrong = entry != 0 && entry != _puzzle.solution.at(at);
    const bool fate = _revealed && index == _puzzle.fateIndex;
    const bool given = isLocked(index);
    OstrelleCellLook look;
    look.emoji = labelFor(entry);
    // Symbol colour and fill are chosen separately, each by the first case that applies. A wrong
    // given cannot occur, and after the reveal no entry is wrong, so Fate's cell then gets its
    // amber symbol.
    if (wrong) {
        look.symbolColor = QColor::fromRgba(kWrongRed);
    } else if (fate) {
        look.symbolColor = QColor::fromRgba(kFateAmber);
    } else if (given) {
        look.symbolColor = Qt::white;
    } else {
        look.symbolColor = withAlpha(tertiary, 0.92);
    }
    // Without a selection, or with an empty one, this is 0; the `entry != 0` test below then keeps
    // all empty cells from being highlighted as equals.
    const int selectedEntry = _selected ? _entries.at(static_cast<std::size_t>(*_selected)) : 0;
    if (fate) {
        look.fill = withAlpha(QColor::fromRgba(minigame_colors::amber), 0.26);
    } else if (_selected == index) {
        look.fill = withAlpha(tertiary, 0.26);
    } else if (entry != 0 && entry == selectedEntry) {
        look.fill = minigame_colors::whiteAt(0.10);
    } else if (given) {
        look.fill = minigame_colors::whiteAt(0.08);
    } else {
        look.fill = minigame_colors::whiteAt(0.03);
    }
    return look;
}

double OstrelleBoard::cellFontSize(int size, bool compact) {
    if (size <= 4) {
        return compact ? 32 : 38;
    }
    if (size <= 6) {
        return compact ? 24 : 27;
    }
    return compact ? 18 : 20;
}

QString OstrelleBoard::packShortLabel(const OstrellePack& pack) {
    if (pack.id == QLatin1String("snacks")) {
        return QStringLiteral("Snack");
    }
    if (pack.id == QLatin1String("adventure")) {
        return QStringLiteral("Tiny");
    }
    if (pack.id == QLatin1String("moods")) {
        return QStringLiteral("Mood");
    }
    return pack.name;
}

} // namespace velmora
