/*
 * Decides what the account page shows and runs its sign-in, reconnect and sign-out buttons. Row
 * visibility is not stored: it is asked of the controller at each read, so the page follows an
 * outside change only after changed is emitted. Each operation sets its busy flag, emits changed,
 * awaits the controller in a detached coroutine, clears the flag, and reports through changed and
 * mostly a snack bar text. The display name is the one piece of account data kept here, and it is
 * loaded again after a successful sign-in or reconnect.
 */
#include "app/account/account_screen_state.h"

#include "app/account/account_screen_controller.h"
#include "app/platform/detached_task.h"

#include <QLoggingCategory>
#include <QPointer>

namespace velmora {
namespace {

// Which rows the page shows, for end-to-end tests; never anything about the account itself.
Q_LOGGING_CATEGORY(lcAccountPage, "velmora.account.page", QtWarningMsg)

} // namespace

AccountScreenState::AccountScreenState(QObject* parent)
    : AccountScreenState(AccountScreenController::instance(), parent) {}

AccountScreenState::AccountScreenState(AccountScreenController& controller, QObject* parent)
    : QObject(parent), _controller(controller) {
    // Connected before loadDisplayName() runs, so the change that the name load reports is logged
    // too.
    connect(this, &AccountScreenState::changed, this, [this] {
        qCDebug(lcAccountPage).noquote() << "rows:" << rowsShown();
    });
    qCDebug(lcAccountPage).noquote() << "opened; rows:" << rowsShown();
    loadDisplayName();
}

AccountScreenState::~AccountScreenState() { qCDebug(lcAccountPage) << "closed"; }

// Builds the words from the same getters the page binds to. A stored account that is not live,
// with sign-in available and a deletion page, gives "signed-in sign-in-again delete"; no account
// and no deletion page gives just "unavailable".
QString AccountScreenState::rowsShown() const {
    QStringList rows;
    if (storedAccount()) {
        rows << QStringLiteral("signed-in");
    }
    if (showReconnect()) {
        rows << (reconnectWithSignIn() ? QStringLiteral("sign-in-again") : QStringLiteral("offline"));
    }
    if (showSignInOffer()) {
        rows << (_signingIn ? QStringLiteral("signing-in") : QStringLiteral("sign-in"));
    }
    if (showUnavailable()) {
        rows << QStringLiteral("unavailable");
    }
    if (showDeleteEntry()) {
        rows << QStringLiteral("delete");
    }
    return rows.join(QLatin1Char(' '));
}

bool AccountScreenState::storedAccount() const { return _controller.hasStoredAccount(); }

bool AccountScreenState::showReconnect() const { return storedAccount() && !_controller.hasLiveAccount(); }

// Says only how a reconnect would be done, by signing in again or by retrying the connection; it
// has meaning only while showReconnect() is true.
bool AccountScreenState::reconnectWithSignIn() const { return _controller.isSignInAvailable(); }

bool AccountScreenState::showSignInOffer() const {
    // Sign-in is not offered without a deletion page, even when the sign-in service itself is
    // available.
    return !storedAccount() && _controller.isSignInAvailable() && _controller.hasDeletionPage();
}

// Without a stored account exactly one of this and the sign-in offer is true; with one, both are
// false.
bool AccountScreenState::showUnavailable() const { return !storedAccount() && !showSignInOffer(); }

QString AccountScreenState::signedInTitle() const {
    // A name not yet loaded, one that could not be read and an empty one all give the plain title.
    return _displayName && !_displayName->isEmpty() ? QStringLiteral("Signed in as ") + *_displayName
                                                    : QStringLiteral("Signed in");
}

void AccountScreenState::refresh() { Q_EMIT changed(); }

bool AccountScreenState::showDeleteEntry() const { return _controller.hasDeletionPage(); }

QString AccountScreenState::deleteEntryTitle() const {
    return storedAccount() ? QStringLiteral("Delete account") : QStringLiteral("Delete a Quilo account");
}

void AccountScreenState::deletionClosed(bool deleted) {
    if (deleted) {
        // The name is dropped before changed is emitted, so the title cannot show the deleted
        // account's name.
        _displayName.reset();
        Q_EMIT snackBarRequested(_controller.distributionProfile() == QuiloDistributionProfile::web ? kDeletedWeb
                                                                                                    : kDeleted);
    }
    // Emitted even when nothing was deleted, because the account flags may have changed while the
    // sheet was open.
    Q_EMIT changed();
}

void AccountScreenState::loadDisplayName() {
    // Without an account no read is started, and changed is emitted only if there was a name to
    // drop.
    if (!storedAccount()) {
        if (_displayName) {
            _displayName.reset();
            Q_EMIT changed();
        }
        return;
    }
    // The page is passed as a guarded pointer parameter, not captured: the lambda object is gone
    // by the time the coroutine resumes, and the page may be too.
    auto read = [](QPointer<AccountScreenState> self) -> QCoro::Task<void> {
        std::optional<QString> name;
        try {
            name = co_await self->_controller.readDisplayName();
        } catch (...) {
            // A failed read clears the name that was shown, so the title falls back to "Signed
            // in".
            name.reset();
        }
        if (self) {
            self->_displayName = name;
            Q_EMIT self->changed();
        }
    };
    detach(read(QPointer<AccountScreenState>(this)), "AppPlatform");
}

void AccountScreenState::signIn(bool restart) {
    // Numbers the presses so that a late result can be recognised. If press 1 is still waiting
    // when press 2 starts, the result of 1 finds the counter at 2 and is dropped, and _signingIn
    // stays true until 2 ends.
    const int press = ++_signInPress;
    _signingIn = true;
    Q_EMIT changed();
    auto run = [](QPointer<AccountScreenState> self, bool restart, int press) -> QCoro::Task<void> {
        AppPlatformAccountActionResult result = AppPlatformAccountActionResult::failed;
        try {
            result = co_await self->_controller.signIn(restart);
        } catch (...) {
            // Catching here lets the code below run after an exception as well; otherwise the busy
            // flag would stay set.
            result = AppPlatformAccountActionResult::failed;
        }
        // A page that closed, or an older press, changes nothing.
        if (!self || press != self->_signInPress) {
            co_return;
        }
        self->_signingIn = false;
        // Emitted before the result is handled, so the page has left its busy state when the snack
        // bar text arrives.
        Q_EMIT self->changed();
        switch (result) {
        case AppPlatformAccountActionResult::signedIn:
            Q_EMIT self->snackBarRequested(kSignedIn);
            // The new account's name is fetched separately, and the title reads "Signed in" or the
            // old name until it arrives.
            self->loadDisplayName();
            break;
        case AppPlatformAccountActionResult::cancelled:
            // Cancelling was the user's own choice, so no message is shown.
            break;
        case AppPlatformAccountActionResult::unavailable:
            Q_EMIT self->snackBarRequested(kSignInUnavailable);
            break;
        case AppPlatformAccountActionResult::failed:
            Q_EMIT self->snackBarRequested(kSignInFailed);
            break;
        }
    };
    detach(run(QPointer<AccountScreenState>(this), restart, press), "AppPlatform");
}

// Unlike signIn(), this has no press counter: every call that ends while the page exists clears
// the flag and reports its result.
void AccountScreenState::reconnect() {
    _reconnecting = true;
    Q_EMIT changed();
    auto run = [](QPointer<AccountScreenState> self) -> QCoro::Task<void> {
        bool live = false;
        try {
            live = co_await self->_controller.reconnect();
        } catch (...) {
            live = false;
        }
        if (!self) {
            co_return;
        }
        self->_reconnecting = false;
        Q_EMIT self->changed();
        if (live) {
            // Success has no snack bar; the reconnect row disappearing is the sign of it.
            self->loadDisplayName();
        } else {
            Q_EMIT self->snackBarRequested(kStillOffline);
        }
    };
    detach(run(QPointer<AccountScreenState>(this)), "AppPlatform");
}

void AccountScreenState::signOut() {
    _signingOut = true;
    Q_EMIT changed();
    auto run = [](QPointer<AccountScreenState> self) -> QCoro::Task<void> {
        AppPlatformAccountChangeResult result = AppPlatformAccountChangeResult::failed;
        try {
            result = co_await self->_controller.signOut();
        } catch (...) {
            result = AppPlatformAccountChangeResult::failed;
        }
        if (!self) {
            co_return;
        }
        self->_signingOut = false;
        if (result == AppPlatformAccountChangeResult::completed) {
            // The name goes only when the sign-out completed. After any other result the account
            // is still treated as signed in, so its name stays in the title.
            self->_displayName.reset();
            Q_EMIT self->changed();
            Q_EMIT self->snackBarRequested(kSignedOut);
        } else {
            Q_EMIT self->changed();
            Q_EMIT self->snackBarRequested(kSignOutFailed);
        }
    };
    detach(run(QPointer<AccountScreenState>(this)), "AppPlatform");
}

} // namespace velmora
