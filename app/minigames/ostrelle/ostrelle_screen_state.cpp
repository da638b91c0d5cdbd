/*
 * Passes player actions to the board and turns the board's state into lists of maps for QML. Each
 * move comes back as an OstrelleMove, which afterMove() judges: an unchanged one stops there, a
 * changed one emits changed(), and a solving one also sets off the confetti, sound, analytics and
 * history. The list getters rebuild their result from _board on every read, so no cached copy can
 * go stale. Sounds, events and history writes run detached, so no action waits for them to finish.
 */
#include "app/minigames/ostrelle/ostrelle_screen_state.h"

#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/history_service.h"

#include <QVariantMap>

namespace velmora {

namespace {
// detach() keeps only the pointer, so the tag has to be a literal that outlives the tasks.
constexpr const char* kTag = "Ostrelle";
}

// Starts on the first spec and first pack, so the getters have a puzzle to read from the outset.
// This also logs a started decision.
OstrelleScreenState::OstrelleScreenState(QObject* parent) : QObject(parent) {
    newPuzzle(0, 0);
}

// Logs an abandoned decision if the board reports a stage for one. The option count is read here
// because _board is destroyed only after this body ends.
OstrelleScreenState::~OstrelleScreenState() {
    if (const auto stage = _board.abandonedStage()) {
        detach(AnalyticsService::instance().logDecisionAbandoned(*stage, OstrelleBoard::kDecisionType,
                                                                _board.optionCount()),
               kTag);
    }
}

// cells() passes this colour to the board's look, so a new colour must emit changed(). Setting the
// same colour again emits nothing, which spares the bindings a needless refresh.
void OstrelleScreenState::setTertiary(const QColor& color) {
    if (color != _tertiary) {
        _tertiary = color;
        Q_EMIT changed();
    }
}

// The selected entry is matched by size alone, which works because the three specs have different
// sizes. The index is the one newPuzzle() takes.
QVariantList OstrelleScreenState::specs() const {
    QVariantList list;
    int index = 0;
    for (const OstrelleSpec& spec : ostrelleSpecs()) {
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("label"), spec.label},
                                {QStringLiteral("selected"), spec.size == _board.spec().size}});
    }
    return list;
}

// A pack's first emoji doubles as its icon, while the current pack is found by id.
QVariantList OstrelleScreenState::packs() const {
    QVariantList list;
    int index = 0;
    for (const OstrellePack& pack : ostrellePacks()) {
        list.append(QVariantMap{{QStringLiteral("index"), index++},
                                {QStringLiteral("emoji"), pack.emojis.at(0)},
                                {QStringLiteral("label"), OstrelleBoard::packShortLabel(pack)},
                                {QStringLiteral("name"), pack.name},
                                {QStringLiteral("current"), pack.id == _board.pack().id}});
    }
    return list;
}

// Lists the cells in row-major order, so the position in the list equals the board index.
QVariantList OstrelleScreenState::cells() const {
    QVariantList list;
    const int n = _board.spec().size;
    for (int i = 0; i < _board.spec().cellCount(); ++i) {
        const OstrelleCellLook look = _board.cellLook(i, _tertiary);
        const int row = i / n;
        const int col = i % n;
        // Edge widths are 1.8 on a box boundary and 0.4 inside a box. On the 6x6 board, with boxes
        // 2 tall and 3 wide, cell 20 is row 3, column 2: its bottom (4 % 2 = 0) and right (3 % 3 =
        // 0) are thick, its top and left thin.
        const auto edge = [](bool boundary) { return boundary ? 1.8 : 0.4; };
        // The name counts rows and columns from 1. It looks up a symbol only when the look has an
        // emoji, since an empty entry of 0 would ask for symbol -1.
        list.append(QVariantMap{
            {QStringLiteral("index"), i},
            {QStringLiteral("emoji"), look.emoji},
            {QStringLiteral("symbolColor"), look.symbolColor},
            {QStringLiteral("fill"), look.fill},
            {QStringLiteral("given"), _board.isLocked(i)},
            {QStringLiteral("selected"), _board.selectedIndex() == i},
            {QStringLiteral("top"), edge(row % _board.spec().boxRows == 0)},
            {QStringLiteral("bottom"), edge((row + 1) % _board.spec().boxRows == 0)},
            {QStringLiteral("left"), edge(col % _board.spec().boxCols == 0)},
            {QStringLiteral("right"), edge((col + 1) % _board.spec().boxCols == 0)},
            {QStringLiteral("name"), QStringLiteral("Row %1, column %2%3")
                                         .arg(row + 1)
                                         .arg(col + 1)
                                         .arg(look.emoji.isEmpty()
                                                  ? QStringLiteral(", empty")
                                                  : QStringLiteral(", ") +
                                                        _board.puzzle()
                                                            .symbols.at(_board.entries().at(
                                                                            static_cast<std::size_t>(i)) -
                                                                        1)
                                                            .label)}});
    }
    return list;
}

QVariantList OstrelleScreenState::legend() const {
    QVariantList list;
    // Stays 0 when no cell is selected or the selected one is empty; legend values start at 1, so
    // nothing is then marked.
    const int selectedValue =
        _board.selectedIndex() ? _board.entries().at(static_cast<std::size_t>(*_board.selectedIndex())) : 0;
    const int fateValue = _board.puzzle().solution.at(static_cast<std::size_t>(_board.puzzle().fateIndex));
    int value = 1;
    // Symbol order defines the values: the first symbol is 1, the second 2. The fate mark also
    // needs isRevealed(), so the answer does not show in the legend early.
    for (const OstrelleSymbol& symbol : _board.puzzle().symbols) {
        list.append(QVariantMap{{QStringLiteral("text"), symbol.emoji + QStringLiteral("  ") + symbol.label},
                                {QStringLiteral("emoji"), symbol.emoji},
                                {QStringLiteral("label"), symbol.label},
                                {QStringLiteral("selected"), value == selectedValue},
                                {QStringLiteral("fate"), _board.isRevealed() && value == fateValue}});
        ++value;
    }
    return list;
}

// Each value is the symbol's position plus 1, the numbering that the grid's cells use.
QVariantList OstrelleScreenState::keys() const {
    QVariantList list;
    int value = 1;
    for (const OstrelleSymbol& symbol : _board.puzzle().symbols) {
        list.append(QVariantMap{{QStringLiteral("value"), value++},
                                {QStringLiteral("emoji"), symbol.emoji},
                                {QStringLiteral("label"), symbol.label}});
    }
    return list;
}

// An index outside the list, not just -1, keeps the board's current spec or pack.
void OstrelleScreenState::newPuzzle(int spec, int pack) {
    const auto& specs = ostrelleSpecs();
    const auto& packs = ostrellePacks();
    // Spec and pack are taken as copies, so neither refers into the board while it is being
    // replaced.
    const OstrelleSpec chosenSpec =
        spec >= 0 && spec < static_cast<int>(specs.size()) ? specs[static_cast<std::size_t>(spec)] : _board.spec();
    const OstrellePack chosenPack =
        pack >= 0 && pack < static_cast<int>(packs.size()) ? packs[static_cast<std::size_t>(pack)] : _board.pack();
    _board.newPuzzle(chosenSpec, chosenPack, MinigameClock::now());
    Q_EMIT changed();
    // Logged after the board has changed, so the option count belongs to the new puzzle.
    detach(AnalyticsService::instance().logDecisionStarted(OstrelleBoard::kDecisionType,
                                                          _board.optionCount()),
           kTag);
}

void OstrelleScreenState::select(int index) {
    _board.select(index);
    Q_EMIT changed();
}

// A move that changes nothing is silent. A solving move plays the tile sound here and the
// completion sound in afterMove().
void OstrelleScreenState::enter(int value) {
    const OstrelleMove move = _board.enter(value, MinigameClock::now());
    if (move.changed) {
        detach(AudioService::instance().playOstrellePlaceTile(), kTag);
    }
    afterMove(move);
}

void OstrelleScreenState::clearSelected() { afterMove(_board.clearSelected()); }

// Follows the same path as enter() with a different sound, so a hint that fills the last cell
// completes the puzzle too.
void OstrelleScreenState::hint() {
    const OstrelleMove move = _board.hint(MinigameClock::now());
    if (move.changed) {
        detach(AudioService::instance().playOstrelleCorrect(), kTag);
    }
    afterMove(move);
}

// Shared ending of enter(), clearSelected() and hint(). changed() goes out before the confetti
// signal, so directly connected listeners can read the solved board first.
void OstrelleScreenState::afterMove(const OstrelleMove& move) {
    if (!move.changed) {
        return;
    }
    Q_EMIT changed();
    if (!move.solved) {
        return;
    }
    // A counter rather than a flag, so every solve gives a new value to react to.
    ++_confettiTrigger;
    Q_EMIT confettiTriggerChanged();
    detach(AudioService::instance().playOstrelleComplete(), kTag);
    detach(AnalyticsService::instance().logDecisionCompleted(OstrelleBoard::kDecisionType,
                                                            _board.optionCount(), move.elapsedMs),
           kTag);
    // The history entry records the fate symbol's label as the result, next to the options the
    // board supplies.
    detach(HistoryService::instance().addEntry(OstrelleBoard::kDecisionType, _board.fateChoice().label,
                                               _board.historyOptions()),
           kTag);
}

} // namespace velmora
