/*
 * Drives the destination screen, from choosing a place to opening a map. Typing goes through
 * setLocationFromUser, the debounce timer and lookUpSuggestions; choosing a place goes through
 * selectPlace and scoutNearby. A spin starts in find, gathers options in runFind and opens the
 * wheel, whose winner comes back through acceptWheelWinner to openMap. Slow work runs in detached
 * coroutines that hold a QPointer and test it after waiting, since the screen may be destroyed
 * meanwhile. Late suggestions are recognised by _request, late scouting results by the selected
 * place id.
 */
#include "app/adventure/adventure_screen_state.h"

#include "app/adventure/adventure_activity_picker.h"
#include "app/adventure/adventure_choices.h"
#include "app/adventure/adventure_guestbook_service.h"
#include "app/adventure/adventure_maps_link.h"
#include "app/adventure/adventure_place_service.h"
#include "app/adventure/adventure_random.h"
#include "app/adventure/adventure_screen_rules.h"
#include "app/adventure/adventure_screen_texts.h"
#include "app/adventure/adventure_tuning.h"
#include "app/platform/channel_client.h"
#include "app/platform/detached_task.h"
#include "app/services/audio_service.h"
#include "app/ui/navigation/navigator.h"
#include "engine/channel_names.h"
#include "engine/platform_settings.h"

#include <QCborMap>
#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrl>

namespace velmora {

Q_LOGGING_CATEGORY(lcAdventure, "velmora.adventure")

namespace {

namespace texts_ = adventure_texts;

const QString kWheelPage = QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/WheelScreen.qml");

// Opened means a CBOR true; an answer of another kind, such as null or a string, gives false.
QCoro::Task<bool> openThroughPlugin(QString url) {
    QCborMap arguments;
    arguments.insert(QStringLiteral("url"), url);
    const QCborValue answer = co_await invokeChannel(
        QString::fromLatin1(engine::channels::kUrlLauncher), QStringLiteral("openUrl"), arguments);
    co_return answer.isTrue();
}

QVariantMap placeModel(const NearbyAdventurePlace& place, bool saved) {
    // The tooltip names what a tap will do, not the present state: a saved place offers removal.
    return {{QStringLiteral("placeId"), place.placeId},
            {QStringLiteral("label"), place.label},
            {QStringLiteral("meta"), adventure_screen::placeMeta(place)},
            {QStringLiteral("address"), place.address},
            {QStringLiteral("saved"), saved},
            {QStringLiteral("heartTooltip"), saved ? texts_::kRemoveFavorite : texts_::kSaveFavorite}};
}

} // namespace

AdventureScreenState::AdventureScreenState(QObject* parent)
    : QObject(parent), _guestbook(std::make_shared<AdventureGuestbookService>()) {
    _debounce.setSingleShot(true);
    _debounce.setInterval(adventure_screen::kDebounceMs);
    // The request number is read when the timer fires. Typing restarts the timer, so a burst of
    // keys leads to one lookup, 450 ms after the last of them.
    connect(&_debounce, &QTimer::timeout, this, [this] {
        const int request = _request;
        detach(lookUpSuggestions(request), "Adventure");
    });
    // The service is a temporary that is gone once the call returns, so its coroutines must not
    // touch the object after a suspension. The same holds for the suggestion lookup below.
    _nearbyLookup = [](QString placeId, QString token, AdventureScoutPreferences preferences) {
        return AdventurePlaceService().nearbyAdventures(std::move(placeId), std::move(token),
                                                        std::move(preferences));
    };
    _suggestionLookup = [](QString text, QString token) {
        return AdventurePlaceService().autocomplete(std::move(text), std::move(token));
    };
    _urlOpener = openThroughPlugin;
    _wheelOpener = [this](const QStringList& options, const QString& destination) {
        PageRoute* route = Navigator::instance().push(
            QVariant(kWheelPage), {{QStringLiteral("options"), options},
                                   {QStringLiteral("mode"), QStringLiteral("adventure")},
                                   {QStringLiteral("acceptMode"), true},
                                   {QStringLiteral("shareTitle"), texts_::kWheelShareTitle},
                                   {QStringLiteral("shareSubtitle"), destination}});
        // The page comes from QML, so its signal is known at run time through the meta-object and
        // needs the string form of connect. acceptWheelWinner must therefore stay a slot with this
        // exact name and argument. Without a route or page, no winner is reported back.
        if (route != nullptr && route->page() != nullptr) {
            connect(route->page(), SIGNAL(winnerAccepted(QString)), this,
                    SLOT(acceptWheelWinner(QString)));
        }
    };
    _randomFactory = [] { return std::make_unique<PlainAdventureRandom>(); };
    _sessionToken = newSessionToken();
}

AdventureScreenState::~AdventureScreenState() = default;

// Later calls do nothing, so start loads the library once; further loads come from runFind.
void AdventureScreenState::start() {
    if (_started) {
        return;
    }
    _started = true;
    detach(loadLibrary(), "Adventure");
}

// Stops a lookup that is still waiting for the timer. One already under way is not cancelled here
// and runs on to its own checks.
void AdventureScreenState::close() {
    _closed = true;
    _debounce.stop();
}

// The keys are plain strings, so the compiler does not notice a reader that still uses an old key
// after a rename.
QVariantMap AdventureScreenState::texts() {
    using namespace adventure_texts;
    return {
        {QStringLiteral("title"), kTitle},
        {QStringLiteral("savedTooltip"), kSavedTooltip},
        {QStringLiteral("guestbookTooltip"), kGuestbookTooltip},
        {QStringLiteral("introTitle"), kIntroTitle},
        {QStringLiteral("introText"), kIntroText},
        {QStringLiteral("heroLabel"), kHeroLabel},
        {QStringLiteral("fieldLabel"), kFieldLabel},
        {QStringLiteral("fieldHint"), kFieldHint},
        {QStringLiteral("clearTooltip"), kClearTooltip},
        {QStringLiteral("recentLabel"), kRecentLabel},
        {QStringLiteral("poweredBy"), kPoweredBy},
        {QStringLiteral("manualReady"), kManualReady},
        {QStringLiteral("tuningTitle"), kTuningTitle},
        {QStringLiteral("vibeLabel"), kVibeLabel},
        {QStringLiteral("companyLabel"), kCompanyLabel},
        {QStringLiteral("fateLabel"), kFateLabel},
        {QStringLiteral("scoutTitle"), kScoutTitle},
        {QStringLiteral("placeDetails"), kPlaceDetails},
        {QStringLiteral("savedHeading"), kSavedHeading},
        {QStringLiteral("noSaved"), kNoSaved},
        {QStringLiteral("guestbookHeading"), kGuestbookHeading},
        {QStringLiteral("guestbookPrivacy"), kGuestbookPrivacy},
        {QStringLiteral("nameLabel"), kNameLabel},
        {QStringLiteral("noteLabel"), kNoteLabel},
        {QStringLiteral("ratingLabel"), kRatingLabel},
        {QStringLiteral("save"), kSave},
        {QStringLiteral("firstMemory"), kFirstMemory},
        {QStringLiteral("deleteMemory"), kDeleteMemory},
        {QStringLiteral("shareMemoryTitle"), kShareMemoryTitle},
        {QStringLiteral("shareMemoryLabel"), kShareMemoryLabel},
    };
}

QString AdventureScreenState::findLabel() const {
    return _finding ? adventure_texts::kFinding : adventure_texts::kFind;
}

// Rows are cut at five but keep the order of _suggestions, so a row number is also the index that
// chooseSuggestion expects.
QVariantList AdventureScreenState::suggestionsModel() const {
    QVariantList rows;
    for (std::size_t i = 0; i < _suggestions.size() && i < std::size_t(adventure_screen::kMaxSuggestionRows);
         ++i) {
        rows << _suggestions[i].label;
    }
    return rows;
}

// The first four names in stored order, so a chip's position is also the index for
// useRecentDestination.
QStringList AdventureScreenState::recentChips() const {
    QStringList names;
    for (std::size_t i = 0; i < _recent.size() && i < std::size_t(adventure_screen::kMaxRecentChips); ++i) {
        names << _recent[i].name;
    }
    return names;
}

// The saved flag is derived from _favoriteIds on each call. That is why a change of favourites has
// to emit nearbyChanged even though the places stay the same.
QVariantList AdventureScreenState::nearbyModel() const {
    QVariantList rows;
    for (const NearbyAdventurePlace& place : _nearby) {
        rows << placeModel(place, _favoriteIds.contains(place.placeId));
    }
    return rows;
}

QVariantList AdventureScreenState::savedModel() const {
    QVariantList rows;
    for (const NearbyAdventurePlace& place : _saved) {
        rows << placeModel(place, true);
    }
    return rows;
}

// While there are no places, the text tells a scout that is still running from one that found
// nothing.
QString AdventureScreenState::scoutText() const {
    if (!_nearby.empty()) {
        return {};
    }
    return _scouting ? adventure_texts::kScouting : adventure_texts::kNoPlaces;
}

QString AdventureScreenState::tuningSummary() const {
    return adventure_tuning::summary(_vibe, _company, _fateLevel);
}

void AdventureScreenState::setTuningExpanded(bool expanded) {
    if (_tuningExpanded != expanded) {
        _tuningExpanded = expanded;
        Q_EMIT tuningExpandedChanged();
    }
}

QVariantList AdventureScreenState::vibesModel() {
    QVariantList rows;
    for (const AdventureVibe& vibe : adventure_tuning::vibes()) {
        rows << QVariantMap{{QStringLiteral("emoji"), vibe.emoji}, {QStringLiteral("label"), vibe.label}};
    }
    return rows;
}

QStringList AdventureScreenState::companyLabels() {
    QStringList labels;
    for (const AdventureCompany& company : adventure_tuning::companies()) {
        labels << company.label;
    }
    return labels;
}

QStringList AdventureScreenState::fateLevelNames() {
    QStringList names;
    for (int level = 0; level < adventure_tuning::kFateLevels; ++level) {
        names << adventure_tuning::fateLevelControlName(level);
    }
    return names;
}

QStringList AdventureScreenState::preferredTags() const {
    return adventure_tuning::preferredTags(_vibe, _company);
}

// _vibe and _company index the lists unchecked and must stay in range. setVibe and setCompany
// refuse other values, and loadLibrary takes its indexes from vibeIndex and companyIndex.
AdventureScoutPreferences AdventureScreenState::scoutPreferences() const {
    return {adventure_tuning::vibes()[std::size_t(_vibe)].name,
            adventure_tuning::companies()[std::size_t(_company)].name, _fateLevel};
}

bool AdventureScreenState::compactLayout(double height) {
    return adventure_screen::isCompact(height, engine::PlatformSettings::instance().textScaleFactor());
}
bool AdventureScreenState::wideLayout(double width, double height) {
    return adventure_screen::isWide(width, height, engine::PlatformSettings::instance().textScaleFactor());
}
double AdventureScreenState::introTitleSize(bool compact) { return adventure_screen::introTitleSize(compact); }
double AdventureScreenState::introTextSize(bool compact) { return adventure_screen::introTextSize(compact); }
double AdventureScreenState::findButtonHeight(bool compact) {
    return adventure_screen::findButtonHeight(compact);
}
double AdventureScreenState::suggestionBoxMaxHeight(bool compact) {
    return adventure_screen::suggestionBoxMaxHeight(compact);
}
int AdventureScreenState::placeColumns(double width) { return adventure_screen::placeColumns(width); }
// Derives the column count from the same width, so the cell width fits the grid that placeColumns
// gives.
double AdventureScreenState::placeCellWidth(double width) {
    return adventure_screen::placeCellWidth(width, adventure_screen::placeColumns(width));
}
bool AdventureScreenState::panelStacked(double width) {
    return width < adventure_screen::kPanelSideBySideFrom;
}

// Takes a pointer so that _searching, _scouting and _finding can share one signal, which is
// emitted on a real change of the flag and not on a repeated value.
void AdventureScreenState::setBusy(bool* flag, bool value) {
    if (*flag != value) {
        *flag = value;
        Q_EMIT busyChanged();
    }
}

// The text goes out both as a signal and through the Navigator, so a listener that showed its own
// snack bar would show the message twice.
void AdventureScreenState::notify(const QString& text) {
    Q_EMIT snackBarRequested(text);
    Navigator::instance().showSnackBar(text, Navigator::kDefaultSnackBarMs);
}

QString AdventureScreenState::newSessionToken() const {
    // The clock gives milliseconds, so 1234 ms becomes 1234000 and the last three digits are 0.
    // Two tokens made in the same millisecond differ by their random part alone.
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    return adventure_screen::sessionToken(micros, QRandomGenerator(QRandomGenerator::global()->generate()).generate());
}

// Reads the three parts into locals and changes the screen after the last await, so a single check
// of self covers the updates. The services are copied into the coroutine because the screen, and
// its members with it, may be destroyed during an await.
QCoro::Task<void> AdventureScreenState::loadLibrary() {
    QPointer<AdventureScreenState> self(this);
    AdventureLibraryService library = _library;
    const AdventurePreferenceService preferences = _preferences;
    // Each part that cannot be read keeps what the screen shows.
    std::optional<std::vector<AdventureDestination>> recent;
    std::optional<std::vector<NearbyAdventurePlace>> favorites;
    std::optional<AdventureScoutPreferences> scout;
    try {
        recent = co_await library.recentDestinations();
    } catch (const std::exception& error) {
        qCWarning(lcAdventure) << "recent destinations not read:" << error.what();
    }
    try {
        favorites = co_await library.favorites();
    } catch (const std::exception& error) {
        qCWarning(lcAdventure) << "saved places not read:" << error.what();
    }
    try {
        scout = co_await preferences.read();
    } catch (const std::exception& error) {
        qCWarning(lcAdventure) << "scout preferences not read:" << error.what();
    }
    if (!self || self->gone()) {
        co_return;
    }
    if (recent) {
        self->_recent = std::move(*recent);
    }
    if (favorites) {
        // Just the ids are kept, for marking nearby places; readSavedPlaces fetches the places
        // themselves when the saved list is asked for.
        self->_favoriteIds.clear();
        for (const NearbyAdventurePlace& place : *favorites) {
            self->_favoriteIds.insert(place.placeId);
        }
    }
    if (scout) {
        self->_vibe = adventure_tuning::vibeIndex(scout->vibe);
        self->_company = adventure_tuning::companyIndex(scout->company);
        self->_fateLevel = adventure_tuning::clampFateLevel(scout->wildness);
        // Emitted directly and not through tuningChangedByUser, which would write the values just
        // read back to the store and might start a scout.
        Q_EMIT self->tuningChanged();
    }
    Q_EMIT self->libraryChanged();
    // The nearby places are unchanged, but their saved flags follow the favourites read above.
    Q_EMIT self->nearbyChanged();
}

// Handles an edit in the field. Raising _request makes a lookup for older text count as out of
// date. The selection survives while the trimmed text equals its label: with "Paris" selected,
// "Paris " keeps it, whereas "Pari" drops it together with its nearby places.
void AdventureScreenState::setLocationFromUser(const QString& text) {
    if (gone()) {
        return;
    }
    _location = text;
    Q_EMIT locationChanged();
    ++_request;
    const QString trimmed = text.trimmed();
    if (!(_selected && _selected->label == trimmed)) {
        const bool had = _selected.has_value() || !_nearby.empty();
        _selected.reset();
        _nearby.clear();
        if (had) {
            Q_EMIT selectionChanged();
            Q_EMIT nearbyChanged();
        }
    }
    _debounce.stop();
    // From three characters on, the old suggestions and notice stay until the new lookup has run;
    // shorter text clears them at once and leaves the timer stopped.
    if (trimmed.size() >= adventure_screen::kMinLookupLength) {
        _debounce.start();
        return;
    }
    _suggestions.clear();
    _notice.clear();
    _offline = false;
    Q_EMIT suggestionsChanged();
    Q_EMIT noticeChanged();
    // A lookup whose request number is out of date no longer lowers this flag itself, so it is
    // lowered here.
    setBusy(&_searching, false);
}

QCoro::Task<void> AdventureScreenState::lookUpSuggestions(int request) {
    if (gone() || request != _request) {
        co_return;
    }
    QPointer<AdventureScreenState> self(this);
    setBusy(&_searching, true);
    _notice.clear();
    Q_EMIT noticeChanged();
    const QString asked = _location;
    const QString askedTrimmed = asked.trimmed();
    // A result counts if the screen is still there, no newer edit came and the field holds the
    // same text. The text is compared as well because selectPlace changes _location without
    // raising _request.
    const auto current = [&] {
        return self && !self->gone() && self->_request == request &&
               self->_location.trimmed() == askedTrimmed;
    };
    // Unset means that the lookup failed, set but empty that nothing matched; the two lead to
    // different notices below.
    std::optional<std::vector<AdventurePlaceSuggestion>> result;
    try {
        result = co_await _suggestionLookup(asked, _sessionToken);
    } catch (const std::exception& error) {
        qCDebug(lcAdventure) << "suggestions unavailable:" << error.what();
    }
    if (current()) {
        if (result) {
            self->_suggestions = std::move(*result);
            self->_offline = false;
            self->_notice = self->_suggestions.empty() ? adventure_texts::noMatchNotice(askedTrimmed)
                                                       : QString();
        } else {
            self->_suggestions.clear();
            self->_offline = true;
            self->_notice = adventure_texts::offlineNotice(askedTrimmed);
        }
        Q_EMIT self->suggestionsChanged();
        Q_EMIT self->noticeChanged();
    }
    // Looser than current() on purpose: when a chosen place has replaced the text, the result is
    // dropped but the flag must still go down. With a newer request, the flag is no longer this
    // lookup's to lower.
    if (self && !self->gone() && self->_request == request) {
        self->setBusy(&self->_searching, false);
    }
}

void AdventureScreenState::clearLocation() {
    _debounce.stop();
    // Makes the result of a running suggestion lookup out of date; resetting _selected below does
    // the same for a running scout.
    ++_request;
    _location.clear();
    _selected.reset();
    _suggestions.clear();
    _nearby.clear();
    _notice.clear();
    _offline = false;
    Q_EMIT locationChanged();
    Q_EMIT selectionChanged();
    Q_EMIT suggestionsChanged();
    Q_EMIT nearbyChanged();
    Q_EMIT noticeChanged();
    setBusy(&_searching, false);
}

void AdventureScreenState::chooseSuggestion(int index) {
    if (index >= 0 && index < static_cast<int>(_suggestions.size())) {
        selectPlace(_suggestions[std::size_t(index)]);
    }
}

void AdventureScreenState::useRecentDestination(int index) {
    if (index >= 0 && index < static_cast<int>(_recent.size())) {
        const AdventureDestination& recent = _recent[std::size_t(index)];
        selectPlace({recent.placeId, recent.name, QString()});
    }
}

void AdventureScreenState::selectPlace(const AdventurePlaceSuggestion& place) {
    if (gone()) {
        return;
    }
    // Not a change the user typed: no lookup starts.
    _location = place.label;
    Q_EMIT locationChanged();
    Q_EMIT fieldFocusReleased();
    _selected = place;
    _suggestions.clear();
    _notice.clear();
    _offline = false;
    Q_EMIT selectionChanged();
    Q_EMIT suggestionsChanged();
    Q_EMIT noticeChanged();
    detach(scoutNearby(place), "Adventure");
}

// The place is taken by value because the coroutine can outlive the object it was called with.
// _nearby is emptied first, so places from an earlier scout are not shown during the lookup.
QCoro::Task<void> AdventureScreenState::scoutNearby(AdventurePlaceSuggestion place) {
    QPointer<AdventureScreenState> self(this);
    setBusy(&_scouting, true);
    _nearby.clear();
    Q_EMIT nearbyChanged();
    // Compares place ids, so places found for an earlier choice do not end up under the present
    // one.
    const auto stillSelected = [&] {
        return self && !self->gone() && self->_selected && self->_selected->placeId == place.placeId;
    };
    try {
        std::vector<NearbyAdventurePlace> found =
            co_await _nearbyLookup(place.placeId, _sessionToken, scoutPreferences());
        if (stillSelected()) {
            self->_nearby = std::move(found);
            Q_EMIT self->nearbyChanged();
        }
    } catch (const std::exception& error) {
        // Scouting failures show nothing.
        qCDebug(lcAdventure) << "nearby places unavailable:" << error.what();
    }
    if (stillSelected()) {
        self->setBusy(&self->_scouting, false);
        Q_EMIT self->nearbyChanged();
    }
}

// Announces and saves a change made by the user, without waiting for the write. The vibe and
// company are part of the scouting query, so changing them scouts a selected place again.
void AdventureScreenState::tuningChangedByUser(bool rescout) {
    Q_EMIT tuningChanged();
    detach(_preferences.save(scoutPreferences()), "Adventure");
    if (rescout && _selected) {
        detach(scoutNearby(*_selected), "Adventure");
    }
}

void AdventureScreenState::setVibe(int index) {
    if (index >= 0 && index < static_cast<int>(adventure_tuning::vibes().size())) {
        _vibe = index;
        tuningChangedByUser(true);
    }
}

void AdventureScreenState::setCompany(int index) {
    if (index >= 0 && index < static_cast<int>(adventure_tuning::companies().size())) {
        _company = index;
        tuningChangedByUser(true);
    }
}

void AdventureScreenState::setFateLevel(int level) {
    if (level >= 0 && level < adventure_tuning::kFateLevels) {
        _fateLevel = level;
        // No new scout: runFind uses the level later to set the share of nearby places, so the
        // places already found are kept.
        tuningChangedByUser(false);
    }
}

// Starts a spin unless one is running. _finding is raised before the coroutine starts and lowered
// in runFind just before the wheel opens, so a second tap in between does nothing.
void AdventureScreenState::find() {
    if (_finding || gone()) {
        return;
    }
    const QString destination = _location.trimmed();
    if (destination.isEmpty()) {
        notify(adventure_texts::kEnterCity);
        return;
    }
    setBusy(&_finding, true);
    detach(runFind(destination), "Adventure");
}

// Gathers the wheel's options. It picks activities for the destination, takes the nearby places
// already scouted or, if a selected place has none, looks them up once more, ranks them, and uses
// them to refine the picks. Picks and places are then blended by the share that belongs to the
// fate level.
QCoro::Task<void> AdventureScreenState::runFind(QString destination) {
    QPointer<AdventureScreenState> self(this);
    const QStringList tags = preferredTags();
    const std::unique_ptr<AdventureRandom> random = _randomFactory();
    QStringList picks = pickActivitiesForLocation(destination, tags, *random);
    // Copied, because the user can change the place during the awaits below; the destination, tags
    // and place id are fixed up front for the same reason.
    std::vector<NearbyAdventurePlace> nearby = _nearby;
    const QString placeId = _selected ? _selected->placeId : QString();
    if (_selected && nearby.empty()) {
        try {
            nearby = co_await _nearbyLookup(placeId, _sessionToken, scoutPreferences());
        } catch (const std::exception&) {
            // A failed lookup does not stop the spin, which goes on without nearby places.
            nearby.clear();
        }
        // The code below reads _fateLevel and _library through this, so it must not run once the
        // screen is gone.
        if (!self || self->gone()) {
            co_return;
        }
    }
    const std::vector<NearbyAdventurePlace> ranked = rankNearbyAdventurePlaces(nearby, tags);
    picks = refineCuratedAdventureChoices(picks, destination, ranked);
    const QStringList options =
        blendAdventureChoices(picks, ranked, adventure_tuning::nearbyShare(_fateLevel));
    QHash<QString, QString> links;
    for (const NearbyAdventurePlace& place : ranked) {
        // The wheel hands back just the winner's text, so links are keyed by label, in lower case
        // as acceptWheelWinner looks them up. If two places share a label, the one ranked later
        // supplies the link.
        links.insert(place.label.toLower(), place.googleMapsUri);
    }
    AdventureLibraryService library = _library;
    try {
        co_await library.rememberDestination(destination, placeId);
    } catch (const std::exception& error) {
        // Not remembering a destination does not stop the spin.
        qCWarning(lcAdventure) << "destination not remembered:" << error.what();
    }
    if (!self || self->gone()) {
        co_return;
    }
    // Loaded again after the destination was remembered, so that the recent chips can show it.
    detach(self->loadLibrary(), "Adventure");
    self->setBusy(&self->_finding, false);
    // Not awaited, so the wheel does not wait for the sound to finish.
    detach(AudioService::instance().playAdventureReveal(adventure_screen::feelsGardenish(destination)),
           "Adventure");
    // The destination and links are set before the wheel opens, because acceptWheelWinner reads
    // them when a winner comes back.
    self->_wheelDestination = destination;
    self->_wheelLinks = links;
    qCInfo(lcAdventure).noquote() << "wheel opened with:" << options.join(QStringLiteral(" | "));
    self->_wheelOpener(options, destination);
    // The lookups after this spin run under a new token.
    self->_sessionToken = self->newSessionToken();
}

// A winner without an entry gets an empty link, and openMap then falls back to a maps search for
// it in the wheel's destination. That destination was stored at the spin, so later edits of the
// field do not matter.
void AdventureScreenState::acceptWheelWinner(const QString& winner) {
    openMap(_wheelDestination, winner, _wheelLinks.value(winner.toLower()));
}

void AdventureScreenState::openMap(const QString& destination, const QString& label, const QString& link) {
    const QString url = adventure_maps::urlToOpen(destination, label, link);
    // An openable link comes back unchanged, so a different URL means that a search took its
    // place. An empty link is an ordinary case and is not logged.
    if (!link.isEmpty() && url != link) {
        qCWarning(lcAdventure) << "a stored link that is not a web link was not opened";
    }
    // Emitted before the attempt, so it does not tell whether the URL was opened.
    Q_EMIT urlOpenRequested(url);
    // The lambda captures nothing on purpose. Parameters are copied into the coroutine's frame,
    // while captures belong to the lambda object, which is gone when openMap returns and the task
    // may still be waiting.
    auto task = [](QPointer<AdventureScreenState> self, UrlOpener opener, QString url) -> QCoro::Task<void> {
        bool opened = false;
        try {
            opened = co_await opener(url);
        } catch (const std::exception& error) {
            qCWarning(lcAdventure) << "maps not opened:" << error.what();
        }
        // A refusal and an exception both end here; without a screen there is nobody to tell.
        if (!opened && self) {
            self->notify(adventure_texts::kUnableToOpenMaps);
        }
    };
    detach(task(QPointer<AdventureScreenState>(this), _urlOpener, url), "Adventure");
}

void AdventureScreenState::openNearbyPlace(int index) {
    if (index >= 0 && index < static_cast<int>(_nearby.size())) {
        const NearbyAdventurePlace& place = _nearby[std::size_t(index)];
        openMap(_location.trimmed(), place.label, place.googleMapsUri);
    }
}

void AdventureScreenState::toggleNearbyFavorite(int index) {
    if (index >= 0 && index < static_cast<int>(_nearby.size())) {
        detach(toggleFavorite(_nearby[std::size_t(index)], false), "Adventure");
    }
}

// The place is taken by value because the list it came from can be replaced during the await. The
// library decides the new state and _favoriteIds follows its answer, so nothing is marked before
// the store has replied.
QCoro::Task<void> AdventureScreenState::toggleFavorite(NearbyAdventurePlace place, bool refreshSaved) {
    QPointer<AdventureScreenState> self(this);
    AdventureLibraryService library = _library;
    const bool saved = co_await library.toggleFavorite(place);
    if (!self || self->gone()) {
        co_return;
    }
    if (saved) {
        self->_favoriteIds.insert(place.placeId);
    } else {
        self->_favoriteIds.remove(place.placeId);
    }
    Q_EMIT self->nearbyChanged();
    // A toggle made in the saved list reads that list again, so a removed place drops out of it;
    // this also emits savedPlacesRequested once more.
    if (refreshSaved) {
        co_await self->readSavedPlaces();
    }
}

void AdventureScreenState::showSavedPlaces() { detach(readSavedPlaces(), "Adventure"); }

// _saved is filled before savedPlacesRequested goes out, so whoever shows the list finds the new
// rows. If the read throws, neither signal is emitted and the old rows stay.
QCoro::Task<void> AdventureScreenState::readSavedPlaces() {
    QPointer<AdventureScreenState> self(this);
    AdventureLibraryService library = _library;
    std::vector<NearbyAdventurePlace> saved = co_await library.favorites();
    if (!self || self->gone()) {
        co_return;
    }
    self->_saved = std::move(saved);
    Q_EMIT self->savedPlacesChanged();
    Q_EMIT self->savedPlacesRequested();
}

void AdventureScreenState::openSavedPlace(int index) {
    if (index >= 0 && index < static_cast<int>(_saved.size())) {
        const NearbyAdventurePlace& place = _saved[std::size_t(index)];
        // The field may hold a different city from the one the saved place lies in, so no
        // destination is passed.
        openMap(QString(), place.label, place.googleMapsUri);
    }
}

void AdventureScreenState::toggleSavedFavorite(int index) {
    if (index >= 0 && index < static_cast<int>(_saved.size())) {
        detach(toggleFavorite(_saved[std::size_t(index)], true), "Adventure");
    }
}

void AdventureScreenState::openGuestbook() {
    const QString destination = _location.trimmed();
    if (destination.isEmpty()) {
        notify(adventure_texts::kChooseDestination);
        return;
    }
    // Typed text is enough for a guestbook: without a selected place the id is empty and the
    // trimmed text alone names the destination.
    Q_EMIT guestbookRequested(_selected ? _selected->placeId : QString(), destination);
}

} // namespace velmora
