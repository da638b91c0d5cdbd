/*
 * Joins an editable option list to a 3D wheel controller and publishes the result to QML as
 * properties. Commands come in through the invokable methods, wheel events come back through the
 * onWheel callbacks, and news leaves as property notifications or as request signals that the page
 * answers. Both directions share the option list, the planned outcome, the winner and the start
 * time of the open decision. Initial properties and replacement hooks belong before
 * componentComplete() or start(), and close() ends the screen's work.
 */
#pragma once

#include "app/wheel/wheel3d_controller.h"
#include "app/wheel/wheel3d_slice.h"
#include "app/wheel/wheel_face_resources.h"
#include "app/wheel/wheel_screen_mode.h"

#include <QCoroTask>
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

// Forward declarations are enough here because the class holds these types only through smart
// pointers and passes them by pointer.
class AdventureRandom;
class Wheel3dStage;
class WheelOptionPicker;

// The wheel screen's state: the option list, the planned winner of the next
// spin, the decision from first motion to the banner, history, analytics,
// sounds and haptics, the workshop, pasting and sharing. The page's QML only
// lays out what this decides.
class WheelScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList initialOptions READ initialOptions WRITE setInitialOptions)
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
    Q_PROPERTY(QString shareTitle READ shareTitleText WRITE setShareTitle)
    Q_PROPERTY(QString shareSubtitle READ shareSubtitleText WRITE setShareSubtitle)
    Q_PROPERTY(bool acceptMode READ acceptMode WRITE setAcceptMode NOTIFY acceptModeChanged)
    Q_PROPERTY(QStringList options READ options NOTIFY optionsChanged)
    Q_PROPERTY(int count READ count NOTIFY optionsChanged)
    Q_PROPERTY(QString header READ header NOTIFY optionsChanged)
    Q_PROPERTY(bool stageShown READ stageShown NOTIFY optionsChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)
    Q_PROPERTY(bool canShuffle READ canShuffle NOTIFY controlsChanged)
    Q_PROPERTY(bool canSort READ canShuffle NOTIFY controlsChanged)
    Q_PROPERTY(bool canPaste READ canAdd NOTIFY controlsChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY controlsChanged)
    Q_PROPERTY(bool canClear READ canClear NOTIFY controlsChanged)
    Q_PROPERTY(bool hasWinner READ hasWinner NOTIFY winnerChanged)
    Q_PROPERTY(QString winner READ winner NOTIFY winnerChanged)
    Q_PROPERTY(int pointerNumber READ pointerNumber NOTIFY pointerChanged)
    Q_PROPERTY(QString pointerLabel READ pointerLabel NOTIFY pointerChanged)
    Q_PROPERTY(QString pointerAnnouncement READ pointerAnnouncement NOTIFY pointerChanged)
    Q_PROPERTY(bool removeWinnerAfterSpin READ removeWinnerAfterSpin WRITE setRemoveWinnerAfterSpin
                   NOTIFY removeWinnerAfterSpinChanged)
    Q_PROPERTY(bool workshopOpen READ workshopOpen NOTIFY workshopOpenChanged)
    Q_PROPERTY(int remainingSlots READ remainingSlots NOTIFY optionsChanged)
    Q_PROPERTY(double matrixIntensity READ matrixIntensity NOTIFY matrixChanged)
    Q_PROPERTY(int matrixDirection READ matrixDirection NOTIFY matrixChanged)
    Q_PROPERTY(int confettiShots READ confettiShots NOTIFY winnerChanged)
    Q_PROPERTY(int impactShots READ impactShots NOTIFY winnerChanged)
    Q_PROPERTY(QString readyCaption READ readyCaption NOTIFY busyChanged)
    Q_PROPERTY(QString readyLine READ readyLine NOTIFY busyChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString needsOptionsText READ needsOptionsText CONSTANT)
    Q_PROPERTY(QString removeWinnerText READ removeWinnerText CONSTANT)
    Q_PROPERTY(QList<QColor> confettiColors READ confettiColors NOTIFY themeChanged)
    Q_PROPERTY(QString bannerCaption READ bannerCaption CONSTANT)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY acceptModeChanged)
    Q_PROPERTY(QString primaryIcon READ primaryIcon NOTIFY acceptModeChanged)
    Q_PROPERTY(QStringList controlLabels READ controlLabels CONSTANT)

public:
    // The kind is passed to the sink as a value, so a test can record which feedback was asked for
    // without a device.
    enum class Haptic { Medium, Heavy, Selection };
    using HapticSink = std::function<void(Haptic)>;
    using ClipboardReader = std::function<QCoro::Task<std::optional<QString>>()>;
    using AcceptCallback = std::function<QCoro::Task<void>(QString winner)>;
    using Clock = std::function<qint64()>; // milliseconds
    using ShareHook = std::function<void(QQuickItem* context, QString title, QString detail,
                                         QString text)>;

    explicit WheelScreenState(QObject* parent = nullptr);
    // Must be defined where AdventureRandom and WheelOptionPicker are complete types. A default
    // written inline here would make unique_ptr delete an incomplete type, which does not compile.
    ~WheelScreenState() override;

    // Seams for tests (and the adventure picker's accept callback).
    void setRandom(std::unique_ptr<AdventureRandom> random);
    void setHapticSink(HapticSink sink) { _haptics = std::move(sink); }
    // The reader returns a task, so its text may arrive some time after the call. An empty
    // optional is distinct from an empty string.
    void setClipboardReader(ClipboardReader reader) { _clipboard = std::move(reader); }
    // Times are compared with each other in milliseconds, so a replacement clock must keep one
    // unit and one origin for the whole life of the object.
    void setClock(Clock clock) { _clock = std::move(clock); }
    void setAcceptCallback(AcceptCallback callback);
    // Replaces the share service call (tests).
    void setShareHook(ShareHook hook) { _shareHook = std::move(hook); }

    // QQmlParserStatus: the screen starts once its initial properties are set.
    void classBegin() override {}
    // Qt calls this after the QML object's initial property values have been assigned, which is
    // why the start waits for it and not for the constructor.
    void componentComplete() override;
    // Starts without QML (tests); does nothing the second time.
    void start();

    QStringList initialOptions() const { return _initialOptions; }
    // Stores the list and nothing more: the live options stay as they are and no signal is sent,
    // so a later write does not change the wheel by itself.
    void setInitialOptions(const QStringList& options) { _initialOptions = options; }
    QString modeName() const;
    void setModeName(const QString& mode);
    // C++ callers get the enum; QML reads and writes the same mode as text through modeName() and
    // setModeName().
    WheelScreenMode mode() const { return _mode; }
    // An unset title and an empty one both read as an empty string here. Code that must tell them
    // apart has to look at the optional member.
    QString shareTitleText() const { return _shareTitle.value_or(QString()); }
    void setShareTitle(const QString& title);
    QString shareSubtitleText() const { return _shareSubtitle.value_or(QString()); }
    void setShareSubtitle(const QString& subtitle);
    bool acceptMode() const { return _acceptMode; }
    void setAcceptMode(bool on);

    QStringList options() const { return _options; }
    int count() const { return static_cast<int>(_options.size()); }
    QString header() const;
    // A wheel needs two slices to offer a choice: with one option this is false, with two it
    // becomes true.
    bool stageShown() const { return count() >= 2; }
    bool isBusy() const;
    // Also backs the canSort property. The answer depends on both the busy state and the count, so
    // a change in either one has to send controlsChanged or the buttons keep their old state.
    bool canShuffle() const { return !isBusy() && count() >= 2; }
    bool canAdd() const;
    // One option is enough to clear, unlike shuffling: with a single option canClear() can be true
    // while canShuffle() is false.
    bool canClear() const { return !isBusy() && count() >= 1; }
    bool hasWinner() const { return _winner.has_value(); }
    // Reads as empty when there is no winner, so test hasWinner() first.
    QString winner() const { return _winner.value_or(QString()); }
    // Stays optional because 0 is a valid index: an empty value means no winner, while 0 means the
    // first option won.
    std::optional<int> winnerIndex() const { return _winnerIndex; }
    // Starts at 0 even when the list is empty, so check count() before using it as an index.
    int pointerIndex() const { return _pointerIndex; }
    int pointerNumber() const;
    QString pointerLabel() const;
    QString pointerAnnouncement() const;
    bool removeWinnerAfterSpin() const { return _removeWinnerAfterSpin; }
    void setRemoveWinnerAfterSpin(bool on);
    bool workshopOpen() const { return _workshopOpen; }
    int remainingSlots() const;
    double matrixIntensity() const;
    int matrixDirection() const;
    bool matrixActive() const { return _matrixActive; }
    int confettiShots() const { return _confettiShots; }
    int impactShots() const { return _impactShots; }
    QString readyCaption() const;
    QString readyLine() const;
    QString title() const;
    QString needsOptionsText() const;
    QString removeWinnerText() const;
    QList<QColor> confettiColors() const;
    static QString bannerCaption() { return QStringLiteral("FATE CHOSE"); }
    // Both the label and the icon follow accept mode, and their properties notify through
    // acceptModeChanged, so the button's text and picture change together.
    QString primaryLabel() const { return _acceptMode ? QStringLiteral("GO") : QStringLiteral("AGAIN"); }
    QString primaryIcon() const { return _acceptMode ? QStringLiteral("map") : QStringLiteral("refresh"); }
    // Tooltips of the header's buttons: shuffle, sort, paste, add, clear.
    static QStringList controlLabels() {
        // The entries carry no keys, so their position is their only meaning. Moving one here
        // means changing every reader that picks by index.
        return {QStringLiteral("Shuffle"), QStringLiteral("Sort A-Z"),
                QStringLiteral("Paste from Clipboard"), QStringLiteral("Add Option"),
                QStringLiteral("Clear All")};
    }
    // The start time doubles as the flag: a decision is open exactly while a start time is stored,
    // even if that time is 0.
    bool decisionOpen() const { return _spinStartedAt.has_value(); }

    // Returns a reference to the member, not a snapshot. Copy it if the value must survive the
    // next draw.
    const std::optional<Wheel3dOutcome>& nextOutcome() const { return _nextOutcome; }
    // The state keeps ownership, so callers must not delete the pointer. It is null as long as no
    // controller has been created.
    Wheel3dController* controller() const { return _controller.get(); }
    QList<Wheel3dSlice> slices() const;
    WheelFaceResources& face() { return _face; }

    // Layout rules for the QML.
    Q_INVOKABLE static bool wideLayout(double width, double height);
    Q_INVOKABLE static double panelWidth(double width, double height);
    Q_INVOKABLE static double narrowPanelHeight();
    Q_INVOKABLE static bool headerStacked(double panelWidth);
    Q_INVOKABLE static bool bannerNarrow(double bannerWidth);
    Q_INVOKABLE static double bannerFontSize(double bannerWidth);

    // The namespace is spelled out because Qt's meta-object system records parameter types by the
    // text written here.
    Q_INVOKABLE void bindStage(velmora::Wheel3dStage* stage);
    Q_INVOKABLE void setDisplayMetrics(double devicePixelRatio, double shortestSide);

    Q_INVOKABLE bool removeOption(int index);
    Q_INVOKABLE bool clearAll();
    Q_INVOKABLE bool sortOptions();
    Q_INVOKABLE bool shuffleOptions();
    // Returns nothing because the clipboard is read through a task, so the caller cannot learn
    // here whether anything was added.
    Q_INVOKABLE void pasteFromClipboard();
    // "Add Option": shows the backdrop, then asks the page for the dialog.
    Q_INVOKABLE bool openWorkshop();
    // The dialog's result (kind is a WheelWorkshopKind) and its closing.
    Q_INVOKABLE void workshopChosen(int kind, const QString& text);
    // Separate from workshopChosen() because a dialog can close without giving a choice.
    Q_INVOKABLE void workshopClosed();
    // Appends new labels (trimmed, new ignoring case, up to 32); tells the user.
    bool appendOptions(const QStringList& labels);

    Q_INVOKABLE void acceptWinner();
    Q_INVOKABLE void spinAgain();
    Q_INVOKABLE void shareWinner(QQuickItem* captureItem);
    // Reports an open decision as abandoned, stops the sound, releases everything.
    Q_INVOKABLE void close();

    // Stage callbacks (public for tests that drive the controller directly).
    void onWheelDetent(const Wheel3dDetentEvent& event);
    void onWheelSettled(const Wheel3dSettleEvent& event);
    void onWheelMotionChanged(Wheel3dMotionPhase phase);
    void onWheelReadyChanged(bool ready);

Q_SIGNALS:
    void modeChanged();
    void acceptModeChanged();
    // Refreshes the list, count, header, stage visibility and free slots together. The button
    // states listen to controlsChanged instead, so a change of the list needs both signals.
    void optionsChanged();
    void busyChanged();
    void controlsChanged();
    // Carries the confetti and impact counters as well as the winner, so update those counters
    // before sending it or QML reads the old numbers.
    void winnerChanged();
    void pointerChanged();
    void removeWinnerAfterSpinChanged();
    void workshopOpenChanged();
    void matrixChanged();
    void themeChanged();
    // The page shows the workshop dialog with this many free slots.
    void workshopRequested(int remainingSlots);
    // The winner was accepted (accept mode).
    void winnerAccepted(const QString& winner);
    // The page's gesture hint should show now.
    void showHintRequested();
    void snackBarRequested(const QString& text);

private:
    void syncOptions();
    void drawNextOutcome();
    void showWinner(int index);
    void clearBanner();
    void setOptions(const QStringList& options);
    void pushStageState();
    void rebuildFace();
    void haptic(Haptic kind);
    void notify(const QString& text);
    void setWorkshopOpen(bool open);
    qint64 now() const;
    QList<QColor> sliceColors() const;
    // Static, so the coroutine holds no pointer to this object and can be suspended without
    // depending on its lifetime.
    static QCoro::Task<std::optional<QString>> readSystemClipboard();

    bool _started = false;
    bool _closed = false;
    QStringList _initialOptions;
    WheelScreenMode _mode = WheelScreenMode::Wheel;
    std::optional<QString> _shareTitle;
    std::optional<QString> _shareSubtitle;
    bool _acceptMode = false;
    AcceptCallback _onAccept;

    QStringList _options;
    std::unique_ptr<Wheel3dController> _controller;
    // QPointer turns null by itself when the stage is destroyed, so a page that drops its stage
    // leaves no dangling pointer. Test it before each use.
    QPointer<Wheel3dStage> _stage;
    int _pointerIndex = 0;
    std::optional<Wheel3dOutcome> _nextOutcome;
    std::unique_ptr<AdventureRandom> _random;
    // Declared after the random source and therefore destroyed before it, so the picker never
    // outlives that source during destruction. Keep this order.
    std::unique_ptr<WheelOptionPicker> _picker;
    std::optional<QString> _winner;
    std::optional<int> _winnerIndex;
    // Milliseconds from the clock. Resetting it closes the decision, so read the value for any
    // duration before clearing it.
    std::optional<qint64> _spinStartedAt;
    bool _removeWinnerAfterSpin = false;
    bool _matrixActive = false;
    int _confettiShots = 0;
    int _impactShots = 0;
    // Empty until the first event, so that event has no earlier time to be measured against. A
    // default of 0 would look like a real time.
    std::optional<qint64> _lastHapticAt;
    std::optional<qint64> _lastTickAt;
    bool _workshopOpen = false;
    bool _busy = false;
    WheelFaceResources _face;

    // Each of these hooks is empty until assigned, and calling an empty std::function throws
    // std::bad_function_call, so a call needs a check or a default set beforehand.
    HapticSink _haptics;
    ClipboardReader _clipboard;
    Clock _clock;
    ShareHook _shareHook;
};

} // namespace velmora
