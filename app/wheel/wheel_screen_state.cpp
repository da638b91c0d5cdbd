/*
 * Runs the wheel screen: it owns the option list, the wheel controller, the random generator and
 * the face resources, and links them to the stage that draws the wheel. The result of a spin is
 * drawn before the wheel moves and handed to the stage as the planned outcome; a planned settle
 * then shows it as the winner. List edits go through setOptions(), which clears the winner,
 * resizes the controller, draws a new outcome and repaints the face. Work that finishes later
 * checks that the object still exists and is not closed. start() must come before edits, and
 * close() ends the session.
 */
#include "app/wheel/wheel_screen_state.h"

#include "app/adventure/adventure_catalog.h"
#include "app/adventure/adventure_random.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/audio_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/history_service.h"
#include "app/services/share_card_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/ui/share/share_context_for_item.h"
#include "app/wheel/wheel3d_stage.h"
#include "app/wheel/wheel_face_label.h"
#include "app/wheel/wheel_face_painter.h"
#include "app/wheel/wheel_option_picker.h"
#include "app/wheel/wheel_option_workshop_state.h"
#include "app/wheel/wheel_screen_rules.h"
#include "app/wheel/wheel_workshop_choice.h"
#include "scene3d/materials/mesh_phong_material.h"

#include <velmora/build_settings.h>

#include <QClipboard>
#include <QCoroSignal>
#include <QDateTime>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace velmora {

Q_LOGGING_CATEGORY(lcWheel, "velmora.wheel", QtWarningMsg)

namespace {

// The winner's generator: a plain one, but seeded from the secure source so
// launches never repeat the same winners.
std::unique_ptr<AdventureRandom> freshRandom() {
    return std::make_unique<PlainAdventureRandom>(QRandomGenerator::system()->generate());
}

} // namespace

// The callback given to _face decides when old drawing resources may be let go. It looks up _stage
// when it is called, so it follows whichever stage is bound at that moment.
WheelScreenState::WheelScreenState(QObject* parent)
    : QObject(parent),
      _random(freshRandom()),
      _face([this](std::function<void()> release) {
          // Two frame ends later the renderer has drawn without the resources.
          QPointer<Wheel3dStage> stage = _stage;
          // With no stage there are no frames to wait for, so the release just moves to a later
          // turn of the event loop.
          if (!stage) {
              QTimer::singleShot(0, [release = std::move(release)] { release(); });
              return;
          }
          stage->addAfterFrameCallback([stage, release = std::move(release)]() mutable {
              // The stage can go away between the two frames; releasing here keeps the resources
              // from waiting for a frame that will not come.
              if (!stage) {
                  release();
                  return;
              }
              stage->addAfterFrameCallback(std::move(release));
          });
      }) {
    // The picker keeps a reference to the generator, so the labels it picks and the winners come
    // from one sequence of draws.
    _picker = std::make_unique<WheelOptionPicker>(*_random);
    connect(&CosmeticService::instance(), &CosmeticService::changed, this, [this] {
        Q_EMIT themeChanged();
        // Before start() there is no list to colour, and after close() the face is shut down, so
        // then only the signal goes out. Otherwise the materials get the new colours before the
        // stage gets its slices, and the picture is repainted last.
        if (_started && !_closed) {
            _face.invalidateTexture();
            _face.prepareMaterials(sliceColors());
            pushStageState();
            rebuildFace();
        }
    });
}

// close() returns early on a screen that was never started, so the stage is detached here as well;
// it was given a raw pointer to a controller that this object owns.
WheelScreenState::~WheelScreenState() {
    close();
    if (_stage) {
        _stage->setController(nullptr);
    }
}

// Replacing the generator destroys the one the picker refers to, so the picker is rebuilt at once.
// An outcome that was already drawn stays planned; the new generator serves the draws after it.
void WheelScreenState::setRandom(std::unique_ptr<AdventureRandom> random) {
    _random = std::move(random);
    _picker = std::make_unique<WheelOptionPicker>(*_random);
}

// Installing a callback switches accept mode on. An empty callback leaves the mode as it was, so a
// mode set through setAcceptMode() survives.
void WheelScreenState::setAcceptCallback(AcceptCallback callback) {
    _onAccept = std::move(callback);
    setAcceptMode(static_cast<bool>(_onAccept) || _acceptMode);
}

QString WheelScreenState::modeName() const { return wheelScreenModeName(_mode); }

void WheelScreenState::setModeName(const QString& mode) {
    const WheelScreenMode value = wheelScreenModeFromName(mode);
    if (value != _mode) {
        _mode = value;
        Q_EMIT modeChanged();
    }
}

// An empty string becomes nullopt, because the share rules take any given value, even an empty
// one, in place of their default.
void WheelScreenState::setShareTitle(const QString& title) {
    _shareTitle = title.isEmpty() ? std::nullopt : std::optional<QString>(title);
}

void WheelScreenState::setShareSubtitle(const QString& subtitle) {
    _shareSubtitle = subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle);
}

void WheelScreenState::setAcceptMode(bool on) {
    if (on != _acceptMode) {
        _acceptMode = on;
        Q_EMIT acceptModeChanged();
    }
}

// QML calls this after the element's properties are assigned, so start() sees the initial options
// and the mode.
void WheelScreenState::componentComplete() { start(); }

// The order matters: the controller is sized from the list, and the pointer index is read from the
// controller. The first outcome is drawn once the list exists. A second call does nothing. The
// face is not painted here; that follows from setDisplayMetrics().
void WheelScreenState::start() {
    if (_started) {
        return;
    }
    _started = true;
    // Starting names come from a generator of their own, so they use up no draws of _random and a
    // scripted sequence begins with the first outcome.
    _options = _initialOptions.isEmpty()
                   ? WheelScreenRules::startingOptions(*freshRandom(), allActivities())
                   : _initialOptions;
    // The controller gets at least two slices, even for a list of one or none.
    _controller = std::make_unique<Wheel3dController>(std::max(2, count()));
    _pointerIndex = _controller->selectedIndex();
    // The glyph vortex follows the wheel's speed while it runs.
    _controller->addListener([this] {
        if (_matrixActive) {
            Q_EMIT matrixChanged();
        }
    });
    drawNextOutcome();
    _face.prepareMaterials(sliceColors());
    qCDebug(lcWheel).noquote() << "opened as" << modeName() << "with options:"
                               << _options.join(QStringLiteral(" | "));
    Q_EMIT optionsChanged();
    Q_EMIT controlsChanged();
    Q_EMIT pointerChanged();
}

// The replaceable clock serves the effect limits and the spin's duration; outcome ids read the
// system clock directly.
qint64 WheelScreenState::now() const {
    return _clock ? _clock() : QDateTime::currentMSecsSinceEpoch();
}

// The palette repeats when there are more options than colours: with five colours, the option at
// index 5 gets colour 0 again. An empty palette gives grey.
QList<QColor> WheelScreenState::sliceColors() const {
    const auto& palette = CosmeticService::instance().activeTheme().palette;
    QList<QColor> colors;
    for (int i = 0; i < count(); ++i) {
        colors << (palette.empty() ? QColor(Qt::gray)
                                   : QColor::fromRgba(palette[static_cast<std::size_t>(i) %
                                                              palette.size()]));
    }
    return colors;
}

QList<QColor> WheelScreenState::confettiColors() const {
    const auto& palette = CosmeticService::instance().activeTheme().palette;
    QList<QColor> colors;
    for (std::size_t i = 0; i < palette.size() && i < 6; ++i) {
        colors << QColor::fromRgba(palette[i]);
    }
    return colors;
}

QList<Wheel3dSlice> WheelScreenState::slices() const {
    QList<Wheel3dSlice> list;
    const QList<QColor> colors = sliceColors();
    for (int i = 0; i < count(); ++i) {
        // The id is the position, not the option, so after a sort "option-0" can stand for another
        // label.
        list.push_back({QStringLiteral("option-%1").arg(i), _options[i], colors[i]});
    }
    return list;
}

QString WheelScreenState::header() const { return WheelScreenRules::header(count()); }

// Asks the controller each time. _busy is the last value announced and serves only to notice a
// change, so rules that depend on movement should call this method.
bool WheelScreenState::isBusy() const {
    return _controller && !_controller->isDisposed() &&
           (_controller->isMoving() || _controller->isDragging());
}

bool WheelScreenState::canAdd() const { return !isBusy() && count() < kWheelMaxOptions; }

int WheelScreenState::remainingSlots() const { return std::max(0, kWheelMaxOptions - count()); }

// One-based for display, with 0 for an empty list. The clamp covers an index that is out of range
// for the current list.
int WheelScreenState::pointerNumber() const {
    return count() == 0 ? 0 : std::clamp(_pointerIndex, 0, count() - 1) + 1;
}

QString WheelScreenState::pointerLabel() const {
    return count() == 0 ? QString() : _options[std::clamp(_pointerIndex, 0, count() - 1)];
}

QString WheelScreenState::pointerAnnouncement() const {
    return WheelScreenRules::pointerAnnouncement(pointerNumber(), pointerLabel());
}

// The signal goes out even when the change is refused, so a switch that has already flipped in the
// view can return to the stored value.
void WheelScreenState::setRemoveWinnerAfterSpin(bool on) {
    if (on != _removeWinnerAfterSpin && !isBusy()) {
        _removeWinnerAfterSpin = on;
    }
    Q_EMIT removeWinnerAfterSpinChanged();
}

double WheelScreenState::matrixIntensity() const {
    if (!_matrixActive || !_controller || _controller->isDisposed()) {
        return 0;
    }
    return WheelScreenRules::matrixIntensity(_controller->snapshot().angularVelocity);
}

// A wheel at rest, or one without a usable controller, counts as turning forwards.
int WheelScreenState::matrixDirection() const {
    if (!_controller || _controller->isDisposed()) {
        return 1;
    }
    return _controller->snapshot().angularVelocity < 0 ? -1 : 1;
}

QString WheelScreenState::readyCaption() const {
    return isBusy() ? QStringLiteral("FATE IS MOVING") : QStringLiteral("GRAB THE WHEEL");
}

QString WheelScreenState::readyLine() const {
    return isBusy() ? QStringLiteral("Detents click. The pointer decides.")
                    : QStringLiteral("Drag the rim, rip it, or tap to spin.");
}

QString WheelScreenState::title() const { return WheelScreenRules::kTitle; }
QString WheelScreenState::needsOptionsText() const { return WheelScreenRules::kNeedsOptions; }
QString WheelScreenState::removeWinnerText() const { return WheelScreenRules::kRemoveWinner; }

bool WheelScreenState::wideLayout(double width, double height) {
    return WheelScreenLayout::compute(width, height).wide;
}

double WheelScreenState::panelWidth(double width, double height) {
    return WheelScreenLayout::compute(width, height).panelWidth;
}

double WheelScreenState::narrowPanelHeight() { return WheelScreenLayout::kNarrowPanelHeight; }

bool WheelScreenState::headerStacked(double panelWidth) {
    return WheelScreenLayout::headerStacked(panelWidth);
}

bool WheelScreenState::bannerNarrow(double bannerWidth) {
    return bannerWidth < WheelScreenLayout::kBannerNarrowBelow;
}

double WheelScreenState::bannerFontSize(double bannerWidth) {
    return bannerNarrow(bannerWidth) ? 21 : 25;
}

// Decides the next winner before the wheel moves. An empty list still takes one draw, with a bound
// of 1, and gets index 0 without a label.
void WheelScreenState::drawNextOutcome() {
    const int index = _random->nextInt(std::max(count(), 1));
    Wheel3dOutcome outcome;
    outcome.sliceIndex = index;
    if (index < count()) {
        outcome.label = _options[index];
    }
    outcome.id = QStringLiteral("wheel-%1").arg(QDateTime::currentMSecsSinceEpoch() * 1000);
    _nextOutcome = outcome;
    pushStageState();
}

void WheelScreenState::pushStageState() {
    if (!_stage) {
        return;
    }
    // While a winner is on show the stage gets no plan, although _nextOutcome is kept. The winner
    // must therefore be cleared before this call if the next spin is to have a plan.
    _stage->setPlannedOutcome(_winner ? std::nullopt : _nextOutcome);
    // Below two options the stage keeps the slices it had.
    if (count() >= 2) {
        _stage->setSlices(slices());
    }
}

// Connects a stage to a started screen; before start() or after close() the stage is only
// remembered. A stage bound earlier loses its controller first, so that two stages do not drive
// one wheel.
void WheelScreenState::bindStage(Wheel3dStage* stage) {
    if (_stage && _stage != stage) {
        _stage->setController(nullptr);
    }
    _stage = stage;
    if (!stage || !_controller || _closed) {
        return;
    }
    // The stage holds these callbacks and may outlive this object, so they go through a guarded
    // pointer and do nothing once it is gone.
    QPointer<WheelScreenState> self(this);
    stage->setMaterialBuilder([self](int index) -> std::shared_ptr<scene3d::Material> {
        return self ? self->_face.material(index) : nullptr;
    });
    Wheel3dStage::Callbacks callbacks;
    callbacks.detent = [self](const Wheel3dDetentEvent& event) {
        if (self) self->onWheelDetent(event);
    };
    callbacks.settled = [self](const Wheel3dSettleEvent& event) {
        if (self) self->onWheelSettled(event);
    };
    callbacks.motionChanged = [self](Wheel3dMotionPhase phase) {
        if (self) self->onWheelMotionChanged(phase);
    };
    callbacks.readyChanged = [self](bool ready) {
        if (self) self->onWheelReadyChanged(ready);
    };
    stage->setCallbacks(std::move(callbacks));
    if (count() >= 2) {
        stage->setSlices(slices());
    }
    // The controller goes in after the builder, the callbacks and the slices, so the stage has
    // them all when it receives the wheel.
    stage->setController(_controller.get());
    pushStageState();
}

void WheelScreenState::setDisplayMetrics(double devicePixelRatio, double shortestSide) {
    if (_face.resolveSize(WheelFaceResources::sizeFor(devicePixelRatio, shortestSide))) {
        rebuildFace();
    }
}

// Schedules a new picture of the face. Labels, colours and size are captured by value now, so the
// picture matches one state of the list even if the list changes before it is painted.
void WheelScreenState::rebuildFace() {
    if (count() < 2 || _closed) {
        return;
    }
    // The number ties the picture to this request. If a sort and a theme change fall in the same
    // turn, the first timer finds a newer number and leaves, and only the second paints.
    const int generation = _face.beginBuild();
    QStringList labels;
    for (const QString& option : _options) {
        labels << WheelFaceLabel::forFace(option, count());
    }
    const QList<QColor> colors = sliceColors();
    const int size = _face.size();
    QPointer<WheelScreenState> self(this);
    // Painted on a later turn of the event loop: a quick second change takes a
    // new number, and this build is dropped before it paints.
    QTimer::singleShot(0, this, [self, generation, labels, colors, size] {
        if (!self || self->_closed || self->_face.generation() != generation) {
            return;
        }
        const QImage picture = WheelFacePainter::paint(colors, labels, size);
        // The number is handed over once more with the picture, and the stage is refreshed only if
        // the face accepts it.
        if (self->_face.apply(generation, picture) && self->_stage) {
            self->_stage->refresh();
        }
    });
}

void WheelScreenState::setOptions(const QStringList& options) {
    _options = options;
    syncOptions();
}

// Brings everything that depends on the list in line with it. The winner goes first, because
// drawNextOutcome() would otherwise withhold the plan from the stage. The signals come after the
// state is complete, so handlers read matching values. Needs start() to have run, since it uses
// the controller.
void WheelScreenState::syncOptions() {
    const bool hadWinner = _winner.has_value();
    _winner.reset();
    _winnerIndex.reset();
    _face.invalidateTexture();
    _face.prepareMaterials(sliceColors());
    if (count() >= 2 && _controller->sliceCount() != count()) {
        _controller->configureSliceCount(count());
    }
    // The controller is not resized below two slices, so its index can lie past the list: going
    // from two options to one with index 1 selected gives 0.
    _pointerIndex = count() == 0 ? 0 : std::clamp(_controller->selectedIndex(), 0, count() - 1);
    drawNextOutcome();
    qCDebug(lcWheel).noquote() << "options:" << _options.join(QStringLiteral(" | "));
    Q_EMIT optionsChanged();
    Q_EMIT controlsChanged();
    Q_EMIT pointerChanged();
    if (hadWinner) {
        Q_EMIT winnerChanged();
    }
    rebuildFace();
}

bool WheelScreenState::removeOption(int index) {
    if (isBusy() || index < 0 || index >= count()) {
        return false;
    }
    QStringList next = _options;
    next.removeAt(index);
    setOptions(next);
    return true;
}

bool WheelScreenState::clearAll() {
    if (!canClear()) {
        return false;
    }
    setOptions({});
    return true;
}

bool WheelScreenState::sortOptions() {
    if (!canShuffle()) {
        return false;
    }
    setOptions(WheelScreenRules::sorted(_options));
    return true;
}

bool WheelScreenState::shuffleOptions() {
    if (!canShuffle()) {
        return false;
    }
    // Uses the winner's generator. For three options the shuffle takes two draws, and setOptions()
    // then takes a third for the next outcome, which matters to a scripted sequence.
    setOptions(WheelScreenRules::shuffled(_options, *_random));
    return true;
}

QCoro::Task<std::optional<QString>> WheelScreenState::readSystemClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        co_return std::nullopt;
    }
    const QString text = clipboard->text(QClipboard::Clipboard);
    // A null string means the clipboard has no text and becomes nullopt. Text that is empty but
    // not null is passed on, and WheelPaste::apply() gives both the same message.
    co_return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

void WheelScreenState::pasteFromClipboard() {
    if (!canAdd()) {
        return;
    }
    // The pointer is a parameter and not a capture, so it lives in the coroutine's own frame and
    // stays valid after this method returns.
    auto task = [](QPointer<WheelScreenState> self) -> QCoro::Task<void> {
        // Copied to a local variable, so the reader outlasts the wait even if the screen is
        // destroyed meanwhile.
        ClipboardReader reader = self->_clipboard ? self->_clipboard : &readSystemClipboard;
        const std::optional<QString> text = co_await reader();
        if (!self || self->_closed) {
            co_return;
        }
        // The wheel may have started moving while the clipboard was read.
        if (self->isBusy()) {
            co_return;
        }
        const WheelPaste paste = WheelPaste::apply(self->_options, text);
        if (paste.changed()) {
            self->setOptions(paste.options);
        }
        // Shown whether or not anything was added, so an empty clipboard or a full wheel also gets
        // an answer.
        self->notify(paste.message);
    };
    detach(task(QPointer<WheelScreenState>(this)), "Wheel");
}

void WheelScreenState::notify(const QString& text) {
    Q_EMIT snackBarRequested(text);
    Navigator::instance().showSnackBar(text, Navigator::kDefaultSnackBarMs);
}

void WheelScreenState::setWorkshopOpen(bool open) {
    if (open != _workshopOpen) {
        _workshopOpen = open;
        Q_EMIT workshopOpenChanged();
    }
}

// Raises the open flag at once and asks for the dialog after the lead time. The flag also refuses
// a second call in between. The number of free slots is read when the timer fires, not when the
// button was pressed.
bool WheelScreenState::openWorkshop() {
    if (!canAdd() || _workshopOpen) {
        return false;
    }
    setWorkshopOpen(true);
    QPointer<WheelScreenState> self(this);
    QTimer::singleShot(kWorkshopBackdropLeadMs, this, [self] {
        if (self && !self->_closed) {
            qCDebug(lcWheel) << "workshop requested";
            Q_EMIT self->workshopRequested(self->remainingSlots());
        }
    });
    return true;
}

void WheelScreenState::workshopChosen(int kind, const QString& text) {
    if (_closed) {
        return;
    }
    const std::optional<WheelWorkshopChoice> choice = WheelOptionWorkshopState::choiceFrom(kind, text);
    // An unknown kind gives no choice and leaves the list alone. Picking against the current
    // options lets the picker leave out names that are already on the wheel.
    if (choice) {
        appendOptions(_picker->labelsFor(_options, *choice));
    }
}

void WheelScreenState::workshopClosed() {
    qCDebug(lcWheel) << "workshop closed";
    QPointer<WheelScreenState> self(this);
    // The flag stays up until the tail time has passed, so openWorkshop() refuses a new dialog
    // until then.
    QTimer::singleShot(kWorkshopBackdropTailMs, this, [self] {
        if (self && !self->_closed) {
            self->setWorkshopOpen(false);
        }
    });
}

// Returns whether the list changed. A moving wheel refuses without a message; otherwise the
// message is shown even when nothing was added.
bool WheelScreenState::appendOptions(const QStringList& labels) {
    if (isBusy()) {
        return false;
    }
    const WheelOptionAppend append = WheelOptionAppend::apply(_options, labels);
    if (append.changed()) {
        setOptions(append.options);
    }
    notify(append.message);
    return append.changed();
}

void WheelScreenState::haptic(Haptic kind) {
    if (!_haptics) {
        return;
    }
    try {
        _haptics(kind);
    } catch (...) {
        // Haptics are best effort.
    }
}

void WheelScreenState::onWheelMotionChanged(Wheel3dMotionPhase phase) {
    if (_closed) {
        return;
    }
    const Wheel3dSnapshot snapshot = _controller->snapshot();
    // Indexed by the phase's number, so the names must stay in the order of the enum.
    static const char* const kPhaseNames[] = {"idle", "dragging", "coasting", "settling"};
    qCDebug(lcWheel) << "phase:" << kPhaseNames[static_cast<int>(phase)];
    const bool wasMatrix = _matrixActive;
    // The glyph effect starts only in a fast coast with no winner on show. Settling matches
    // neither branch, so a running effect carries on while the wheel slows; a drag or a stop ends
    // it.
    if (phase == Wheel3dMotionPhase::Coasting && !_winner &&
        WheelScreenRules::shouldTriggerMatrix(snapshot.angularVelocity)) {
        _matrixActive = true;
    } else if (phase == Wheel3dMotionPhase::Dragging || phase == Wheel3dMotionPhase::Idle) {
        _matrixActive = false;
    }
    const bool busy = isBusy();
    if (busy != _busy) {
        _busy = busy;
        Q_EMIT busyChanged();
        Q_EMIT controlsChanged();
    }
    if (wasMatrix != _matrixActive || _matrixActive) {
        Q_EMIT matrixChanged();
    }
    // The first movement without a winner starts the spin. The start time stays set until a winner
    // is shown or the screen closes, so a drag that turns into a coast is reported once, and a
    // drag that leads nowhere is still open for the next try.
    if (phase != Wheel3dMotionPhase::Idle && !_spinStartedAt && !_winner) {
        _spinStartedAt = now();
        haptic(Haptic::Medium);
        detach(AudioService::instance().playWheelSpin(WheelScreenRules::spinVolume(snapshot.energy)),
               "Wheel");
        detach(AnalyticsService::instance().logDecisionStarted(modeName(), count()), "Wheel");
    }
}

void WheelScreenState::onWheelDetent(const Wheel3dDetentEvent& event) {
    if (_closed) {
        return;
    }
    if (event.sliceIndex >= 0 && event.sliceIndex < count() && event.sliceIndex != _pointerIndex) {
        _pointerIndex = event.sliceIndex;
        Q_EMIT pointerChanged();
    }
    // One time serves both limits, which are kept apart. With strong detents at 0, 50 and 100 ms
    // the tick plays at all three, but the pulse comes at 0 and 100, because 50 is under its 60
    // ms.
    const qint64 at = now();
    if (WheelScreenRules::shouldEmitDetentHaptic(at, _lastHapticAt, event.energy)) {
        _lastHapticAt = at;
        haptic(Haptic::Selection);
    }
    if (WheelScreenRules::shouldEmitTick(at, _lastTickAt, event.energy)) {
        _lastTickAt = at;
        detach(AudioService::instance().playWheelTick(event.energy), "Wheel");
    }
}

// Ends the effect and the sound for any settle, and announces the change from busy to idle. Only a
// planned settle with no winner on show goes on to pick one.
void WheelScreenState::onWheelSettled(const Wheel3dSettleEvent& event) {
    if (_closed) {
        return;
    }
    if (_matrixActive) {
        _matrixActive = false;
        Q_EMIT matrixChanged();
    }
    detach(AudioService::instance().stopWheelSpin(), "Wheel");
    const bool busy = isBusy();
    if (busy != _busy) {
        _busy = busy;
        Q_EMIT busyChanged();
        Q_EMIT controlsChanged();
    }
    if (!event.planned || _winner) {
        return;
    }
    const int index = event.outcome.sliceIndex;
    // showWinner() reads the list at this index without a check of its own.
    if (index < 0 || index >= count()) {
        return;
    }
    _pointerIndex = index;
    Q_EMIT pointerChanged();
    showWinner(index);
}

// Records the result and puts it on show. The list still holds the winner here, so analytics and
// history get the full set; removal waits for clearBanner().
void WheelScreenState::showWinner(int index) {
    const QString label = _options[index];
    // Taking the time out also marks the spin as finished, so close() does not report it as
    // abandoned. The system clock can be set back, hence the floor of 0 for the duration.
    const std::optional<qint64> started = std::exchange(_spinStartedAt, std::nullopt);
    const qint64 elapsed = started ? std::max<qint64>(0, now() - *started) : 0;
    detach(AnalyticsService::instance().logDecisionCompleted(modeName(), count(), elapsed), "Wheel");
    haptic(Haptic::Heavy);
    detach(AudioService::instance().playWheelWinner(), "Wheel");
    detach(HistoryService::instance().addEntry(WheelScreenRules::historyType(_mode), label,
                                               _options),
           "Wheel");
    qCDebug(lcWheel).noquote() << "winner shown:" << label;
    _winner = label;
    _winnerIndex = index;
    ++_impactShots;
    ++_confettiShots;
    // Runs with _winner already set, so the stage's plan is withdrawn until the banner is cleared.
    drawNextOutcome();
    Q_EMIT winnerChanged();
}

// Takes the winner off show, and off the list if the switch asks for it. With a removal,
// setOptions() has already cleared the winner and sent winnerChanged, so the test below finds none
// and does not send it twice. The outcome is then drawn a second time, which a scripted generator
// has to allow for.
void WheelScreenState::clearBanner() {
    const std::optional<QStringList> remaining = WheelScreenRules::withoutWinner(
        _options, _removeWinnerAfterSpin, _winnerIndex, isBusy());
    if (remaining) {
        setOptions(*remaining);
    }
    const bool had = _winner.has_value();
    _winner.reset();
    _winnerIndex.reset();
    drawNextOutcome();
    if (had) {
        Q_EMIT winnerChanged();
    }
}

void WheelScreenState::acceptWinner() {
    if (!_winner) {
        return;
    }
    // Copied first, because clearBanner() empties _winner and may remove the option from the list.
    const QString label = *_winner;
    clearBanner();
    Q_EMIT winnerAccepted(label);
    if (_onAccept) {
        // The coroutine gets its own copies of the callback and the label, so it can run on after
        // this method returns or another callback is installed.
        AcceptCallback callback = _onAccept;
        detach([](AcceptCallback callback, QString label) -> QCoro::Task<void> {
            co_await callback(label);
        }(std::move(callback), label),
               "Wheel");
    }
}

void WheelScreenState::spinAgain() { clearBanner(); }

void WheelScreenState::shareWinner(QQuickItem* captureItem) {
    if (!_winner) {
        return;
    }
    const QString title = WheelScreenRules::shareTitle(_mode, _shareTitle);
    const QString detail = WheelScreenRules::shareDetail(_mode, count(), _shareSubtitle);
    const QString text =
        WheelScreenRules::shareText(title, *_winner, QString::fromUtf8(build::kMakerUrl));
    // A hook replaces the whole share: it gets the finished texts, and no card is made.
    if (_shareHook) {
        _shareHook(captureItem, title, detail, text);
        return;
    }
    const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
    ShareRequest request;
    request.colors = {QColor::fromRgba(theme.primary), QColor::fromRgba(theme.tertiary)};
    request.result = *_winner;
    request.detail = detail;
    request.eyebrow = theme.name;
    request.title = title;
    request.fallbackText = text;
    // The picture may be asked for after the item has gone, so the request holds a guarded
    // pointer. An item that is gone, hidden, outside a window or without width gives an empty
    // image.
    QPointer<QQuickItem> item(captureItem);
    request.captureWidget = [item]() -> QCoro::Task<QImage> {
        if (!item || item->window() == nullptr || !item->isVisible() || item->width() <= 0) {
            co_return QImage();
        }
        QSharedPointer<QQuickItemGrabResult> grab =
            item->grabToImage((item->size() * 2.0).toSize());
        if (!grab) {
            co_return QImage();
        }
        // The grab finishes on a later frame; the shared pointer in this coroutine keeps its
        // result alive until then.
        co_await qCoro(grab.data(), &QQuickItemGrabResult::ready);
        co_return grab->image();
    };
    ShareContext context = shareContextForItem(captureItem);
    detach([](ShareContext context, ShareRequest request) -> QCoro::Task<void> {
        co_await ShareCardService::instance().shareResult(std::move(context), std::move(request));
    }(std::move(context), std::move(request)),
           "Wheel");
}

void WheelScreenState::onWheelReadyChanged(bool ready) {
    if (!ready || _closed) {
        return;
    }
    QPointer<WheelScreenState> self(this);
    // The conditions are tested when the delay ends, so a user who has started spinning in the
    // meantime gets no hint.
    QTimer::singleShot(WheelScreenRules::kHintDelayMs, this, [self] {
        if (self && !self->_closed && !self->_winner && !self->isBusy()) {
            Q_EMIT self->showHintRequested();
        }
    });
}

// Ends the session once; later calls change nothing. A screen that was never started is only
// marked closed, as it has no controller to dispose.
void WheelScreenState::close() {
    if (_closed || !_started) {
        _closed = true;
        return;
    }
    // An open start time means a spin without a winner. This comes before dispose(), because
    // isBusy() is false for a disposed controller and a moving wheel would be reported as
    // "wheel_screen".
    if (_spinStartedAt) {
        detach(AnalyticsService::instance().logDecisionAbandoned(
                   isBusy() ? QStringLiteral("spinning") : QStringLiteral("wheel_screen"),
                   modeName(), count()),
               "Wheel");
        _spinStartedAt.reset();
    }
    detach(AudioService::instance().stopWheelSpin(), "Wheel");
    // Set before the stage is detached, so a callback sent during the teardown returns at its
    // first test. The stage lets go of the controller before it is disposed.
    _closed = true;
    if (_stage) {
        _stage->setController(nullptr);
    }
    _controller->dispose();
    _face.close();
}

} // namespace velmora
