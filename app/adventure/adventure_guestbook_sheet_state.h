#pragma once

#include "app/adventure/adventure_guestbook_entry.h"
#include "app/adventure/adventure_screen_state.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

namespace velmora {

class AdventureGuestbookService;


// The guestbook sheet of one destination: its memories newest first, adding
// one with a name, a note and a rating, deleting one, and what each card
// shares. Uses the screen's guestbook service.
class AdventureGuestbookSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::AdventureScreenState* screen READ screen WRITE setScreen)
    Q_PROPERTY(QString placeId MEMBER _placeId)
    Q_PROPERTY(QString placeName MEMBER _placeName NOTIFY placeNameChanged)
    Q_PROPERTY(QVariantList entries READ entriesModel NOTIFY entriesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY busyChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
    Q_PROPERTY(int rating READ rating WRITE setRating NOTIFY ratingChanged)
    Q_PROPERTY(QStringList starTooltips READ starTooltips CONSTANT)
    Q_PROPERTY(int maxName READ maxName CONSTANT)
    Q_PROPERTY(int maxNote READ maxNote CONSTANT)

public:
    explicit AdventureGuestbookSheetState(QObject* parent = nullptr);
    ~AdventureGuestbookSheetState() override;

    AdventureScreenState* screen() const { return _screen; }
    void setScreen(AdventureScreenState* screen);
    // Tests hand in a service of their own.
    void setService(std::shared_ptr<AdventureGuestbookService> service) { _service = std::move(service); }
    void setPlace(const QString& placeId, const QString& placeName);

    const std::vector<AdventureGuestbookEntry>& entries() const { return _entries; }
    QVariantList entriesModel() const;
    bool loading() const { return _loading; }
    bool saving() const { return _saving; }
    int rating() const { return _rating; }
    void setRating(int rating);
    static QStringList starTooltips();
    static int maxName();
    static int maxNote();

    // Once when the sheet opens; again after every save and delete.
    Q_INVOKABLE void reload();
    // The name and the note as typed; nothing happens for a blank note or
    // while a save runs.
    Q_INVOKABLE void save(const QString& displayName, const QString& note);
    Q_INVOKABLE void remove(const QString& entryId);
    // The sheet closed: work still running leaves the state alone.
    Q_INVOKABLE void close() { _closed = true; }

Q_SIGNALS:
    void placeNameChanged();
    void entriesChanged();
    void busyChanged();
    void ratingChanged();
    // A memory was stored: the page empties the note field.
    void saved();
    void snackBarRequested(const QString& text);

private:
    QCoro::Task<void> runReload();
    QCoro::Task<void> runSave(QString displayName, QString note);
    QCoro::Task<void> runRemove(QString entryId);
    void setBusy(bool* flag, bool value);
    bool gone() const { return _closed; }

    QPointer<AdventureScreenState> _screen;
    std::shared_ptr<AdventureGuestbookService> _service;
    QString _placeId;
    QString _placeName;
    std::vector<AdventureGuestbookEntry> _entries;
    bool _loading = true;
    bool _saving = false;
    int _rating = 5;
    bool _closed = false;
};

} // namespace velmora
