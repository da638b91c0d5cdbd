/*
 * Holds the state, the fixed texts and the QML properties of the account deletion sheet. QML calls
 * the invokable methods, these change the private fields, and the changed signal makes the
 * bindings read the derived properties again. Properties marked CONSTANT depend only on values
 * fixed at construction, so a field that changes later must not feed one of them without a NOTIFY
 * signal. The sheet ends through closeRequested, emitted at most once.
 */
#pragma once

#include "app/account/app_platform_account_action.h"
#include "app/account/distribution_policy.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// A forward declaration is enough because only a reference is stored; code that calls the
// controller needs its full header.
class AccountScreenController;

// The account deletion sheet's decisions: it leads to the identity service's
// deletion page, then confirms the deletion made there (or deletes only the
// player account) and says truthfully what happened. The account flags are
// the ones the sheet was opened with; results that arrive after the sheet
// closed change nothing.
class AccountDeletionSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString step READ stepName NOTIFY changed)
    Q_PROPERTY(bool storedAccount READ storedAccount CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool showExplanation READ showExplanation NOTIFY changed)
    Q_PROPERTY(bool showNotConnected READ showNotConnected NOTIFY changed)
    Q_PROPERTY(bool showKept READ showKept NOTIFY changed)
    Q_PROPERTY(bool showFinishing READ showFinishing NOTIFY changed)
    Q_PROPERTY(bool showDone READ showDone NOTIFY changed)
    Q_PROPERTY(QString explanationText READ explanationText CONSTANT)
    Q_PROPERTY(QString explanationStoredText READ explanationStoredText CONSTANT)
    Q_PROPERTY(QString keptText READ keptText CONSTANT)
    Q_PROPERTY(QString playerOnlyNoteText READ playerOnlyNoteText CONSTANT)
    Q_PROPERTY(QString nothingMoreText READ nothingMoreText CONSTANT)
    Q_PROPERTY(QString notConnectedText READ notConnectedText CONSTANT)
    Q_PROPERTY(QString nothingDeletedText READ nothingDeletedText NOTIFY changed)
    Q_PROPERTY(QString finishText READ finishText CONSTANT)
    Q_PROPERTY(bool pageOpened READ pageOpened NOTIFY changed)
    Q_PROPERTY(bool finishing READ finishing NOTIFY changed)
    Q_PROPERTY(bool finishEnabled READ finishEnabled NOTIFY changed)
    Q_PROPERTY(bool offerPlayerOnly READ offerPlayerOnly NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    // The usual path is explain, finish, finishing, and then the sheet closes. A stored account
    // without a page address leads to disconnected, a confirmed deletion of another account leads
    // to kept, and other unsuccessful deletions go from finishing back to finish. A new value also
    // needs a case in stepName().
    enum class Step { explain, kept, disconnected, finish, finishing };

    static inline const QString kExplanation = QStringLiteral(
        "Your Quilo account signs you in to Quilo apps and services. Deleting it removes the account and every "
        "way you sign in to it. The account page asks you to sign in again, then lists each service and what it "
        "keeps before anything is removed.");
    static inline const QString kExplanationStored = QStringLiteral(
        "When the page confirms, come back here to delete your Velmora player account and sign this phone out.");
    // Belongs to the kept step, reached when the controller answers otherAccount.
    static inline const QString kKept = QStringLiteral(
        "The Quilo account you deleted is not the one this phone is signed in to, so your Velmora player account "
        "and this phone's sign-in stay. To delete this account, start again and sign in with it on the account "
        "page.");
    // Chosen over kOffline by notConnectedText() when sign-in is available.
    static inline const QString kSignInEnded = QStringLiteral(
        "This phone's sign-in has ended. Sign in again on the account screen, then delete your account from "
        "there.");
    static inline const QString kOffline = QStringLiteral(
        "This phone is offline. Velmora must reach its server to delete your player account with your Quilo "
        "account. Reconnect on the account screen, then delete from there.");
    // Used once the page has been opened, when the sheet can no longer speak for the Quilo account
    // itself.
    static inline const QString kNothingOnThisPhoneDeleted = QStringLiteral("Nothing on this phone has been deleted.");
    static inline const QString kNothingDeleted = QStringLiteral("Nothing has been deleted.");
    // Holds only for a sheet opened without a stored account, the case in which showDone is true.
    static inline const QString kNothingMoreHere = QStringLiteral(
        "Finish on the account page. This phone is not signed in to an account, so there is nothing more to "
        "delete here.");
    static inline const QString kPlayerOnlyNote = QStringLiteral(
        "Deleting only your Velmora player account signs this phone out and leaves your Quilo account as it is. "
        "If it still exists, delete it on the account page.");
    // Also the answer when no address could be had and there is no stored account.
    static inline const QString kPageNotOpened = QStringLiteral("Could not open the account page.");
    // Has no mention of a player-only deletion, because settleFinish() never offers one on the
    // web.
    static inline const QString kNotConfirmedWeb = QStringLiteral(
        "Velmora has no confirmation for this deletion. Finish on the account page and try again here.");
    // Points to the player-only deletion "below", so it has to be shown together with
    // offerPlayerOnly, which settleFinish() sets in the same call.
    static inline const QString kNotConfirmed = QStringLiteral(
        "Velmora has no confirmation from the account page for this deletion. If you have not finished there, "
        "finish and try again. If you already deleted your Quilo account, the confirmation can be lost; you can "
        "still delete your Velmora player account below. Nothing on this phone changed.");
    static inline const QString kFinishSignInEnded = QStringLiteral(
        "This phone's sign-in has ended, so Velmora could not delete your player account. Nothing on this phone "
        "changed. Sign in again on the account screen, then delete from there.");
    // Differs from kFinishSignInEnded only in leaving out the advice to sign in again and delete
    // from there.
    static inline const QString kPlayerOnlySignInEnded = QStringLiteral(
        "This phone's sign-in has ended, so Velmora could not delete your player account. Nothing on this phone "
        "changed.");
    // Shared by both kinds of deletion for every failure that has no text of its own.
    static inline const QString kDeleteFailed = QStringLiteral(
        "Could not delete your Velmora player account. Nothing on this phone changed; check your connection and "
        "try again.");

    // QML creates the element through this constructor, since it needs one that can be called with
    // no arguments or just a parent.
    explicit AccountDeletionSheetState(QObject* parent = nullptr);
    // Tests hand in their controller; the sheet uses the process's one.
    AccountDeletionSheetState(AccountScreenController& controller, QObject* parent = nullptr);

    Step step() const { return _step; }
    QString stepName() const;
    // Tells whether an account was stored when the sheet opened. It stays true after a deletion
    // completes, so the title does not change while the sheet is closing.
    bool storedAccount() const { return _stored; }
    QString title() const;
    bool showExplanation() const;
    bool showNotConnected() const;
    bool showKept() const { return _step == Step::kept; }
    bool showFinishing() const;
    bool showDone() const;
    QString explanationText() const { return kExplanation; }
    QString explanationStoredText() const { return kExplanationStored; }
    QString keptText() const { return kKept; }
    QString playerOnlyNoteText() const { return kPlayerOnlyNote; }
    QString nothingMoreText() const { return kNothingMoreHere; }
    QString notConnectedText() const;
    QString nothingDeletedText() const;
    QString finishText() const;
    bool pageOpened() const { return _pageOpened; }
    bool finishing() const { return _step == Step::finishing; }
    // Depends on the page having been opened, not on the finish step, so a later failed attempt to
    // open the page does not take it away.
    bool finishEnabled() const { return _step != Step::finishing && _pageOpened; }
    bool offerPlayerOnly() const { return _offerPlayerOnly; }
    // An empty string stands for no error.
    QString errorText() const { return _error.value_or(QString()); }

    Q_INVOKABLE void continueToPage();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void deletePlayerOnly();
    // Close, Cancel, Not yet and Done: the sheet closes, nothing deleted.
    Q_INVOKABLE void leave();

Q_SIGNALS:
    // The one notification for all changing properties. Code that alters a field emits it once
    // after its last change, so bindings do not see a half-updated state.
    void changed();
    // The sheet closes; `deleted` when the account was deleted.
    void closeRequested(bool deleted);

private:
    void close(bool deleted);
    // Finish (the deletion confirmation) or the player-only deletion.
    void startDeletion(bool playerOnly);
    // Turns an unsuccessful finish result into step, offer and error. It emits nothing; the caller
    // emits changed afterwards.
    void settleFinish(AppPlatformAccountChangeResult result);

    // Not owned, and must outlive the sheet.
    AccountScreenController& _controller;
    // This and the next three are copies taken at construction and are const, which is what allows
    // the CONSTANT properties built on them. A sign-in or sign-out elsewhere does not reach an
    // open sheet.
    const bool _stored;
    const bool _live;
    const bool _signInAvailable;
    const QuiloDistributionProfile _profile;
    Step _step = Step::explain;
    // Goes from false to true and is never reset during the life of the sheet.
    bool _pageOpened = false;
    // True after an unconfirmed finish outside the web, until a later finish attempt ends with a
    // different failure.
    bool _offerPlayerOnly = false;
    // Cleared when a deletion starts and when the page opens, so an old error does not stay beside
    // a new attempt.
    std::optional<QString> _error;
    // Set on the first close; coroutines that resume later test it and drop their results.
    bool _closed = false;
};

} // namespace velmora
