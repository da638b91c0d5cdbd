#pragma once

#include "app/adventure/adventure_destination.h"
#include "app/adventure/adventure_library_service.h"
#include "app/adventure/adventure_place_suggestion.h"
#include "app/adventure/adventure_preference_service.h"
#include "app/adventure/adventure_scout_preferences.h"
#include "app/adventure/nearby_adventure_place.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

class AdventureGuestbookService;
class AdventureRandom;

// The adventure screen's state: the destination field and its (switched off)
// place lookups, recent destinations and saved places, the tuning, the find
// that hands up to 8 options to the wheel in adventure mode, and the maps
// search for the accepted winner. The page's QML only lays out what this decides.
class AdventureScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY busyChanged)
    Q_PROPERTY(bool scouting READ scouting NOTIFY busyChanged)
    Q_PROPERTY(bool finding READ finding NOTIFY busyChanged)
    Q_PROPERTY(QString findLabel READ findLabel NOTIFY busyChanged)
    Q_PROPERTY(QVariantList suggestions READ suggestionsModel NOTIFY suggestionsChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY noticeChanged)
    Q_PROPERTY(QStringList recentDestinations READ recentChips NOTIFY libraryChanged)
    Q_PROPERTY(bool hasSelectedPlace READ hasSelectedPlace NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList nearbyPlaces READ nearbyModel NOTIFY nearbyChanged)
    Q_PROPERTY(QString scoutText READ scoutText NOTIFY nearbyChanged)
    Q_PROPERTY(int vibe READ vibe NOTIFY tuningChanged)
    Q_PROPERTY(int company READ company NOTIFY tuningChanged)
    Q_PROPERTY(int fateLevel READ fateLevel NOTIFY tuningChanged)
    Q_PROPERTY(QString tuningSummary READ tuningSummary NOTIFY tuningChanged)
    Q_PROPERTY(bool tuningExpanded READ tuningExpanded WRITE setTuningExpanded NOTIFY tuningExpandedChanged)
    Q_PROPERTY(QVariantList vibes READ vibesModel CONSTANT)
    Q_PROPERTY(QStringList companies READ companyLabels CONSTANT)
    Q_PROPERTY(QStringList fateLevels READ fateLevelNames CONSTANT)
    Q_PROPERTY(QVariantList savedPlaces READ savedModel NOTIFY savedPlacesChanged)

public:
    using NearbyLookup = std::function<QCoro::Task<std::vector<NearbyAdventurePlace>>(
        QString placeId, QString sessionToken, AdventureScoutPreferences preferences)>;
    using SuggestionLookup = std::function<QCoro::Task<std::vector<AdventurePlaceSuggestion>>(
        QString text, QString sessionToken)>;
    // Opens a URL outside the app; answers whether it did.
    using UrlOpener = std::function<QCoro::Task<bool>(QString url)>;
    // Shows the wheel with the options; the destination is its share subtitle.
    using WheelOpener = std::function<void(const QStringList& options, const QString& destination)>;
    using RandomFactory = std::function<std::unique_ptr<AdventureRandom>()>;

    explicit AdventureScreenState(QObject* parent = nullptr);
    ~AdventureScreenState() override;

    // Seams (tests; the defaults use the place service, the URL plugin and the page stack).
    void setNearbyLookup(NearbyLookup lookup) { _nearbyLookup = std::move(lookup); }
    void setSuggestionLookup(SuggestionLookup lookup) { _suggestionLookup = std::move(lookup); }
    void setUrlOpener(UrlOpener opener) { _urlOpener = std::move(opener); }
    void setWheelOpener(WheelOpener opener) { _wheelOpener = std::move(opener); }
    void setRandomFactory(RandomFactory factory) { _randomFactory = std::move(factory); }

    // Reads the library; the page calls it once it stands.
    Q_INVOKABLE void start();
    // Stops the lookup timer; work still running then leaves the state alone.
    Q_INVOKABLE void close();

    static QVariantMap texts();
    QString location() const { return _location; }
    bool searching() const { return _searching; }
    bool scouting() const { return _scouting; }
    bool finding() const { return _finding; }
    QString findLabel() const;
    const std::vector<AdventurePlaceSuggestion>& suggestions() const { return _suggestions; }
    QVariantList suggestionsModel() const;
    QString notice() const { return _notice; }
    bool offline() const { return _offline; }
    bool noticeShown() const { return !_notice.isEmpty() && _suggestions.empty(); }
    const std::vector<AdventureDestination>& recent() const { return _recent; }
    QStringList recentChips() const;
    bool hasSelectedPlace() const { return _selected.has_value(); }
    const std::optional<AdventurePlaceSuggestion>& selectedPlace() const { return _selected; }
    const std::vector<NearbyAdventurePlace>& nearby() const { return _nearby; }
    QVariantList nearbyModel() const;
    QString scoutText() const;
    int vibe() const { return _vibe; }
    int company() const { return _company; }
    int fateLevel() const { return _fateLevel; }
    QString tuningSummary() const;
    bool tuningExpanded() const { return _tuningExpanded; }
    void setTuningExpanded(bool expanded);
    static QVariantList vibesModel();
    static QStringList companyLabels();
    static QStringList fateLevelNames();
    QVariantList savedModel() const;
    const QSet<QString>& favoriteIds() const { return _favoriteIds; }
    QStringList preferredTags() const;
    AdventureScoutPreferences scoutPreferences() const;
    const std::shared_ptr<AdventureGuestbookService>& guestbook() const { return _guestbook; }

    // Layout rules for the QML.
    Q_INVOKABLE static bool compactLayout(double height);
    Q_INVOKABLE static bool wideLayout(double width, double height);
    Q_INVOKABLE static double introTitleSize(bool compact);
    Q_INVOKABLE static double introTextSize(bool compact);
    Q_INVOKABLE static double findButtonHeight(bool compact);
    Q_INVOKABLE static double suggestionBoxMaxHeight(bool compact);
    Q_INVOKABLE static int placeColumns(double width);
    Q_INVOKABLE static double placeCellWidth(double width);
    Q_INVOKABLE static bool panelStacked(double width);

    // Every change the user makes in the field.
    Q_INVOKABLE void setLocationFromUser(const QString& text);
    Q_INVOKABLE void clearLocation();
    Q_INVOKABLE void chooseSuggestion(int index);
    Q_INVOKABLE void useRecentDestination(int index);
    Q_INVOKABLE void setVibe(int index);
    Q_INVOKABLE void setCompany(int index);
    Q_INVOKABLE void setFateLevel(int level);
    // "FIND ADVENTURE" and submitting the field.
    Q_INVOKABLE void find();
    // A nearby place card and its heart.
    Q_INVOKABLE void openNearbyPlace(int index);
    Q_INVOKABLE void toggleNearbyFavorite(int index);
    // "Saved adventures": reads the favourites, then asks the page for the sheet.
    Q_INVOKABLE void showSavedPlaces();
    Q_INVOKABLE void openSavedPlace(int index);
    Q_INVOKABLE void toggleSavedFavorite(int index);
    // "Open guestbook": asks the page for the sheet of the destination.
    Q_INVOKABLE void openGuestbook();

public Q_SLOTS:
    // The wheel's winner, accepted with "GO".
    void acceptWheelWinner(const QString& winner);

Q_SIGNALS:
    void locationChanged();
    void busyChanged();
    void suggestionsChanged();
    void noticeChanged();
    void libraryChanged();
    void selectionChanged();
    void nearbyChanged();
    void tuningChanged();
    void tuningExpandedChanged();
    void savedPlacesChanged();
    // The field gives up the keyboard focus (a place was chosen).
    void fieldFocusReleased();
    // The page shows (or, when shown, refreshes) the saved places sheet.
    void savedPlacesRequested();
    void guestbookRequested(const QString& placeId, const QString& placeName);
    void snackBarRequested(const QString& text);
    // The URL handed to the platform (tests and the log).
    void urlOpenRequested(const QString& url);

private:
    QCoro::Task<void> loadLibrary();
    QCoro::Task<void> lookUpSuggestions(int request);
    QCoro::Task<void> scoutNearby(AdventurePlaceSuggestion place);
    QCoro::Task<void> runFind(QString destination);
    QCoro::Task<void> toggleFavorite(NearbyAdventurePlace place, bool refreshSaved);
    QCoro::Task<void> readSavedPlaces();
    void openMap(const QString& destination, const QString& label, const QString& link);
    void selectPlace(const AdventurePlaceSuggestion& place);
    void tuningChangedByUser(bool rescout);
    void setBusy(bool* flag, bool value);
    void notify(const QString& text);
    QString newSessionToken() const;
    bool gone() const { return _closed; }

    QString _location;
    std::shared_ptr<AdventureGuestbookService> _guestbook;
    AdventureLibraryService _library;
    AdventurePreferenceService _preferences;
    QTimer _debounce;
    int _request = 0;
    std::vector<AdventurePlaceSuggestion> _suggestions;
    QString _notice;
    bool _offline = false;
    std::optional<AdventurePlaceSuggestion> _selected;
    std::vector<NearbyAdventurePlace> _nearby;
    bool _searching = false;
    bool _scouting = false;
    bool _finding = false;
    QString _sessionToken;
    std::vector<AdventureDestination> _recent;
    QSet<QString> _favoriteIds;
    std::vector<NearbyAdventurePlace> _saved;
    int _vibe = 0;
    int _company = 0;
    int _fateLevel = 1;
    bool _tuningExpanded = false;
    bool _started = false;
    bool _closed = false;

    // What the wheel shown last was found for: its winner opens a search there.
    QString _wheelDestination;
    QHash<QString, QString> _wheelLinks;

    NearbyLookup _nearbyLookup;
    SuggestionLookup _suggestionLookup;
    UrlOpener _urlOpener;
    WheelOpener _wheelOpener;
    RandomFactory _randomFactory;
};

} // namespace velmora
