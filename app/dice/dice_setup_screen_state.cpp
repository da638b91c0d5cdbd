/*
 * Connects the set-up page to a DiceSetupComposer, turning its values into variant lists and maps
 * and the page's strings back into kinds and finishes. Changes go to the composer first and then
 * emit changed, so whoever listens reads the new state. The page ends in one of two ways:
 * throwDice pops the selection back in pick mode or pushes the roll screen, and openGame pushes
 * that screen with a game's fixed set-up. Counts travel as a plain list ordered by kind, written
 * by countsToVariant and read by selectionFromVariant, so those two must agree.
 */
#include "app/dice/dice_setup_screen_state.h"

#include "app/dice/dice_game_mode.h"
#include "app/ui/navigation/navigator.h"

#include <QColor>
#include <QLoggingCategory>

namespace velmora {

namespace {

// Off unless asked for (QT_LOGGING_RULES="velmora.dice.debug=true"): the end-to-end test reads it.
Q_LOGGING_CATEGORY(lcDiceSetup, "velmora.dice", QtWarningMsg)

const QString kRollScreen = QStringLiteral("qrc:/qt/qml/Velmora/App/dice/DiceRollScreen.qml");

// The name must match kindName exactly, including case; otherwise there is no kind and changeCount
// does nothing.
std::optional<DieKind> kindNamed(const QString& name) {
    for (const DieKind kind : allDieKinds) {
        if (kindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

} // namespace

DiceFinish DiceSetupScreenState::finishNamed(const QString& name) {
    // Any name other than the themed one, an empty one included, reads as classic white.
    return name == finishName(DiceFinish::themed) ? DiceFinish::themed : DiceFinish::classicWhite;
}

DiceSetupScreenState::DiceSetupScreenState(QObject* parent) : QObject(parent) {}

void DiceSetupScreenState::configure(const QVariantList& counts, const QString& finish, const QString& roomId,
                                     bool pickMode) {
    std::optional<DiceSpec> spec;
    // Wrapped in a map so that the counts pass the same checks as a full selection. A list that
    // fails them leaves spec empty, and the composer then starts with one d6.
    if (auto given = selectionFromVariant(QVariantMap{{QStringLiteral("counts"), counts}})) {
        spec = given->spec;
    }
    // Replaces the whole composer, so earlier choices are lost. An empty finish is passed as no
    // finish, which leaves the default to the composer.
    _composer = DiceSetupComposer(spec, finish.isEmpty() ? std::nullopt : std::optional(finishNamed(finish)),
                                  roomId);
    _pickMode = pickMode;
    Q_EMIT changed();
}

QStringList DiceSetupScreenState::presetLabels() {
    QStringList labels;
    for (const auto& preset : DiceSetupComposer::presets()) {
        labels << preset.label;
    }
    return labels;
}

// Gives the first preset whose counts equal the current ones, or -1 when the set matches none of
// them.
int DiceSetupScreenState::selectedPreset() const {
    for (int i = 0; i < DiceSetupComposer::presets().size(); ++i) {
        if (_composer.isPresetSelected(i)) {
            return i;
        }
    }
    return -1;
}

QVariantList DiceSetupScreenState::kinds() const {
    QVariantList rows;
    for (const DieKind kind : allDieKinds) {
        // canAdd and canRemove depend on the total as well as on this kind's count, so changing
        // one kind can alter the flags in other rows.
        rows << QVariantMap{{QStringLiteral("name"), kindName(kind)},
                            {QStringLiteral("sides"), sides(kind)},
                            {QStringLiteral("caption"), DiceSetupComposer::kindCaption(kind)},
                            {QStringLiteral("count"), _composer.count(kind)},
                            {QStringLiteral("canAdd"), _composer.canAdd(kind)},
                            {QStringLiteral("canRemove"), _composer.canRemove(kind)}};
    }
    return rows;
}

QVariantList DiceSetupScreenState::rooms() {
    QVariantList list;
    for (const DiceEnvironment& room : diceRooms()) {
        // fromRgba keeps the alpha channel, which QColor's constructor from a QRgb would ignore.
        list << QVariantMap{{QStringLiteral("id"), room.id},
                            {QStringLiteral("name"), room.name},
                            {QStringLiteral("blurb"), room.blurb},
                            {QStringLiteral("emoji"), room.emoji},
                            {QStringLiteral("accent"), QColor::fromRgba(room.accentColor)},
                            {QStringLiteral("base"), QColor::fromRgba(room.baseColor)},
                            {QStringLiteral("deep"), QColor::fromRgba(room.deepColor)}};
    }
    return list;
}

QVariantList DiceSetupScreenState::games() {
    const DiceEnvironment& table = DiceEnvironment::table();
    const DiceEnvironment& street = DiceEnvironment::streetCash();
    // The mode "ceeLo" must stay spelled as openGame compares it, since any other string there
    // opens craps.
    return {
        QVariantMap{{QStringLiteral("mode"), QStringLiteral("craps")},
                    {QStringLiteral("key"), QStringLiteral("dice_game_craps")},
                    {QStringLiteral("title"), QStringLiteral("Craps")},
                    {QStringLiteral("text"), QStringLiteral("Make the point before seven")},
                    {QStringLiteral("icon"), QStringLiteral("casino")},
                    {QStringLiteral("accent"), QColor::fromRgba(table.accentColor)},
                    {QStringLiteral("base"), QColor::fromRgba(table.baseColor)}},
        QVariantMap{{QStringLiteral("mode"), QStringLiteral("ceeLo")},
                    {QStringLiteral("key"), QStringLiteral("dice_game_cee_lo")},
                    {QStringLiteral("title"), QStringLiteral("Cee-lo")},
                    {QStringLiteral("text"), QStringLiteral("Three dice. Pairs, triples, 4-5-6.")},
                    {QStringLiteral("icon"), QStringLiteral("local_fire_department")},
                    {QStringLiteral("accent"), QColor::fromRgba(street.accentColor)},
                    {QStringLiteral("base"), QColor::fromRgba(street.baseColor)}},
    };
}

// An index out of range leaves the counts alone, but the signal is still sent.
void DiceSetupScreenState::selectPreset(int index) {
    _composer.selectPreset(index);
    qCDebug(lcDiceSetup).noquote() << "set chosen:" << _composer.spec().label();
    Q_EMIT changed();
}

void DiceSetupScreenState::changeCount(const QString& kind, int step) {
    const auto found = kindNamed(kind);
    if (!found) {
        return;
    }
    // The signal is sent only when a count really moved. Reaching the six-dice total shows a
    // message, while the other limits stay silent.
    switch (_composer.changeCount(*found, step)) {
    case DiceSetupComposer::Change::changed:
        Q_EMIT changed();
        break;
    case DiceSetupComposer::Change::refusedTooMany:
        Navigator::instance().showSnackBar(DiceSetupComposer::tooManyDiceMessage(), Navigator::kDefaultSnackBarMs);
        break;
    case DiceSetupComposer::Change::unchanged:
        break;
    }
}

void DiceSetupScreenState::chooseFinish(const QString& finish) {
    _composer.chooseFinish(finishNamed(finish));
    Q_EMIT changed();
}

void DiceSetupScreenState::chooseRoom(const QString& id) {
    // An unknown id keeps the current room; changed is emitted either way.
    _composer.chooseEnvironment(id);
    Q_EMIT changed();
}

void DiceSetupScreenState::throwDice() {
    // In pick mode the selection is the result handed over by the pop, and no roll screen is
    // opened.
    if (_pickMode) {
        Navigator::instance().pop(selectionToVariant(_composer.selection()));
        return;
    }
    Navigator::instance().push(kRollScreen, rollScreenProperties(QStringLiteral("custom"), _composer.selection()));
}

void DiceSetupScreenState::openGame(const QString& mode) {
    const DiceGameMode game = mode == QStringLiteral("ceeLo") ? DiceGameMode::ceeLo : DiceGameMode::craps;
    // The page's own counts, finish and room play no part in a game.
    const DiceSetupSelection fixed{diceSpecForMode(game), DiceFinish::classicWhite, defaultRoomForMode(game).id};
    // An unknown mode is passed on as "craps", in line with the DiceGameMode chosen above, so the
    // string and the fixed room cannot disagree.
    QVariantMap properties = rollScreenProperties(mode == QStringLiteral("ceeLo") ? mode : QStringLiteral("craps"), fixed);
    // insert overwrites the list made from the fixed spec, so a game sends no counts and passes on
    // just its mode, room and finish.
    properties.insert(QStringLiteral("counts"), QVariantList{});
    Navigator::instance().push(kRollScreen, properties);
}

QVariantMap DiceSetupScreenState::rollScreenProperties(const QString& mode, const DiceSetupSelection& selection) {
    return {{QStringLiteral("mode"), mode},
            {QStringLiteral("counts"), countsToVariant(selection.spec)},
            {QStringLiteral("roomId"), selection.environmentId},
            {QStringLiteral("finish"), finishName(selection.finish)}};
}

// Uses the same keys as rollScreenProperties, without the mode; selectionFromVariant reads them
// back, so rename a key in all three.
QVariantMap DiceSetupScreenState::selectionToVariant(const DiceSetupSelection& selection) {
    return {{QStringLiteral("counts"), countsToVariant(selection.spec)},
            {QStringLiteral("roomId"), selection.environmentId},
            {QStringLiteral("finish"), finishName(selection.finish)}};
}

// The list holds no kind names, only positions. It can be read back only while spec.counts() has
// an entry for every kind, zeros included, and its key order is that of allDieKinds.
QVariantList DiceSetupScreenState::countsToVariant(const DiceSpec& spec) {
    QVariantList counts;
    for (const auto& [kind, n] : spec.counts()) {
        counts << n;
    }
    return counts;
}

std::optional<DiceSetupSelection> DiceSetupScreenState::selectionFromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    const QVariantList counts = map.value(QStringLiteral("counts")).toList();
    // A value that is not a map, or has no counts, arrives here as an empty list and is turned
    // away, as is a list of the wrong length.
    if (counts.size() != int(allDieKinds.size())) {
        return std::nullopt;
    }
    std::map<DieKind, int> byKind;
    int total = 0;
    for (std::size_t i = 0; i < allDieKinds.size(); ++i) {
        bool ok = false;
        // toInt returns 0 for text it cannot read, so ok is what tells a real zero from a bad
        // entry.
        const int n = counts[int(i)].toInt(&ok);
        if (!ok || n < 0) {
            return std::nullopt;
        }
        byKind[allDieKinds[i]] = n;
        total += n;
    }
    // Zeros are fine one by one, but a list of nothing but zeros describes no dice.
    if (total < 1) {
        return std::nullopt;
    }
    // Only the counts can make the result empty. The finish falls back through finishNamed, and
    // the room id is passed on unchecked; in a composer, chooseEnvironment ignores one it cannot
    // find.
    return DiceSetupSelection{DiceSpec::fromCounts(byKind), finishNamed(map.value(QStringLiteral("finish")).toString()),
                              map.value(QStringLiteral("roomId")).toString()};
}

} // namespace velmora
