/*
 * Runs the guestbook sheet's reads, saves and deletes as detached coroutines and reports the
 * results to the UI through signals. A stored save and every finished delete start a reload, so
 * the list shown comes from the store and is not edited in place. The sheet may go away while a
 * task waits: each coroutine copies the service pointer and takes a QPointer to itself first, and
 * after waiting touches members only once that guard and gone() have been checked.
 */
#include "app/adventure/adventure_guestbook_sheet_state.h"

#include "app/adventure/adventure_guestbook_exception.h"
#include "app/adventure/adventure_guestbook_service.h"
#include "app/adventure/adventure_guestbook_text.h"
#include "app/adventure/adventure_screen_state.h"
#include "app/platform/detached_task.h"
#include "app/ui/navigation/navigator.h"

#include <QDebug>

#include <algorithm>

namespace velmora {

AdventureGuestbookSheetState::AdventureGuestbookSheetState(QObject* parent) : QObject(parent) {}

AdventureGuestbookSheetState::~AdventureGuestbookSheetState() = default;

void AdventureGuestbookSheetState::setScreen(AdventureScreenState* screen) {
    _screen = screen;
    if (screen != nullptr) {
        // Sharing the screen's service puts the sheet's operations in the same queue as others
        // made through it. A null screen leaves the current service in place.
        _service = screen->guestbook();
    }
}

// Only stores the place; the listed memories stay those of the previous one until reload() is
// called.
void AdventureGuestbookSheetState::setPlace(const QString& placeId, const QString& placeName) {
    _placeId = placeId;
    _placeName = placeName;
    Q_EMIT placeNameChanged();
}

QVariantList AdventureGuestbookSheetState::entriesModel() const {
    using namespace adventure_guestbook_text;
    QVariantList rows;
    for (const AdventureGuestbookEntry& entry : _entries) {
        rows << QVariantMap{{QStringLiteral("id"), entry.id},
                            {QStringLiteral("title"), cardTitle(entry)},
                            {QStringLiteral("note"), entry.note},
                            {QStringLiteral("shareDetail"), shareDetail(_placeName, entry.rating)},
                            {QStringLiteral("shareStat"), shareStatistic(entry)}};
    }
    return rows;
}

void AdventureGuestbookSheetState::setRating(int rating) {
    // Clamped before comparing, so setting 9 while the rating is 5 signals nothing.
    rating = std::clamp(rating, 1, 5);
    if (_rating != rating) {
        _rating = rating;
        Q_EMIT ratingChanged();
    }
}

QStringList AdventureGuestbookSheetState::starTooltips() {
    QStringList tooltips;
    for (int stars = 1; stars <= 5; ++stars) {
        tooltips << adventure_guestbook_text::starTooltip(stars);
    }
    return tooltips;
}

int AdventureGuestbookSheetState::maxName() { return AdventureGuestbookService::kMaxDisplayName; }
int AdventureGuestbookSheetState::maxNote() { return AdventureGuestbookService::kMaxNote; }

// Takes a pointer so that loading and saving share one path; both announce themselves through
// busyChanged.
void AdventureGuestbookSheetState::setBusy(bool* flag, bool value) {
    if (*flag != value) {
        *flag = value;
        Q_EMIT busyChanged();
    }
}

void AdventureGuestbookSheetState::reload() {
    // Without a screen the sheet makes a service of its own, which takes turns only among its own
    // operations.
    if (!_service) {
        _service = std::make_shared<AdventureGuestbookService>();
    }
    detach(runReload(), "AdventureGuestbook");
}

QCoro::Task<void> AdventureGuestbookSheetState::runReload() {
    QPointer<AdventureGuestbookSheetState> self(this);
    const std::shared_ptr<AdventureGuestbookService> service = _service;
    std::vector<AdventureGuestbookEntry> entries;
    bool read = true;
    try {
        entries = co_await service->entriesFor(_placeId, _placeName);
    } catch (const std::exception& error) {
        // What the sheet shows stays; nothing stored is touched.
        read = false;
        qWarning().noquote() << "[AdventureGuestbook] memories not read:" << error.what();
    }
    // The null check must come first, as gone() can be asked only of a living object.
    if (!self || self->gone()) {
        co_return;
    }
    if (read) {
        // The count only: memories are private.
        qInfo().noquote() << "[AdventureGuestbook] lists" << entries.size() << "memories";
        self->_entries = std::move(entries);
        Q_EMIT self->entriesChanged();
    }
    // Lowered after a failed read too, or the sheet would stay busy for good.
    self->setBusy(&self->_loading, false);
}

void AdventureGuestbookSheetState::save(const QString& displayName, const QString& note) {
    // The _saving check stops a second tap from storing the memory twice while the first save
    // still waits.
    if (note.trimmed().isEmpty() || _saving || gone()) {
        return;
    }
    if (!_service) {
        _service = std::make_shared<AdventureGuestbookService>();
    }
    // Raised before the task starts, so that a further call already finds it set.
    setBusy(&_saving, true);
    detach(runSave(displayName, note), "AdventureGuestbook");
}

QCoro::Task<void> AdventureGuestbookSheetState::runSave(QString displayName, QString note) {
    QPointer<AdventureGuestbookSheetState> self(this);
    const std::shared_ptr<AdventureGuestbookService> service = _service;
    // Place and rating are copied before the wait, so changing them during the save does not alter
    // this memory.
    AdventureGuestbookDraft draft{_placeId, _placeName, note, displayName, _rating};
    bool stored = false;
    QString message;
    try {
        co_await service->add(std::move(draft));
        stored = true;
    } catch (const AdventureGuestbookException& error) {
        // This handler has to precede the general one: the exception derives from std::exception
        // and its text would otherwise end only in the log.
        message = error.message();
    } catch (const std::exception& error) {
        // The note stays in its field, so the user can try again.
        qWarning().noquote() << "[AdventureGuestbook] memory not saved:" << error.what();
    }
    if (!self || self->gone()) {
        co_return;
    }
    if (stored) {
        // Sent only after the store has accepted the memory, so a listener may clear the note
        // field without losing text.
        Q_EMIT self->saved();
        self->reload();
    } else if (!message.isEmpty()) {
        // Only a rejected draft has a message; other failures leave it empty and are just logged.
        Q_EMIT self->snackBarRequested(message);
        Navigator::instance().showSnackBar(message, Navigator::kDefaultSnackBarMs);
    }
    self->setBusy(&self->_saving, false);
}

void AdventureGuestbookSheetState::remove(const QString& entryId) {
    if (gone() || !_service) {
        return;
    }
    detach(runRemove(entryId), "AdventureGuestbook");
}

QCoro::Task<void> AdventureGuestbookSheetState::runRemove(QString entryId) {
    QPointer<AdventureGuestbookSheetState> self(this);
    const std::shared_ptr<AdventureGuestbookService> service = _service;
    try {
        co_await service->remove(entryId);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[AdventureGuestbook] memory not deleted:" << error.what();
    }
    if (self && !self->gone()) {
        // Also runs after a failed delete, so the list shows what is really stored.
        self->reload();
    }
}

} // namespace velmora
