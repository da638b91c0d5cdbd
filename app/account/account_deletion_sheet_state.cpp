/*
 * Drives the account deletion sheet as a small state machine. The flags are read from the
 * controller once, at construction; after that, opening the page and deleting run as detached
 * coroutines that write the step, the error and the page flag, then emit changed so that the bound
 * properties are read again. Deletion is accepted only after the page has been opened. A completed
 * deletion closes the sheet, and any other result is turned into a step and a text.
 */
#include "app/account/account_deletion_sheet_state.h"

#include "app/account/account_screen_controller.h"
#include "app/platform/detached_task.h"

#include <QLoggingCategory>
#include <QPointer>

namespace velmora {
namespace {

// The sheet's steps, for end-to-end tests; never anything about the account itself.
Q_LOGGING_CATEGORY(lcDeletionSheet, "velmora.account.page", QtWarningMsg)

using Change = AppPlatformAccountChangeResult;

} // namespace

AccountDeletionSheetState::AccountDeletionSheetState(QObject* parent)
    : AccountDeletionSheetState(AccountScreenController::instance(), parent) {}

AccountDeletionSheetState::AccountDeletionSheetState(AccountScreenController& controller, QObject* parent)
    : QObject(parent), _controller(controller), _stored(controller.hasStoredAccount()),
      _live(controller.hasLiveAccount()), _signInAvailable(controller.isSignInAvailable()),
      _profile(controller.distributionProfile()) {
    // Reopened after the page was opened for this live account: straight to finishing.
    if (_stored && _live && controller.hasPendingAccountDeletion()) {
        // All three conditions matter: with a stored account that is not live, the sheet stays at
        // explain, where showNotConnected takes over.
        _step = Step::finish;
        _pageOpened = true;
    }
    // The constructor emits no changed signal, so the first step is logged separately below; later
    // ones are logged through this connection.
    connect(this, &AccountDeletionSheetState::changed, this,
            [this] { qCDebug(lcDeletionSheet).noquote() << "deletion step:" << stepName(); });
    qCDebug(lcDeletionSheet).noquote() << "deletion step:" << stepName();
}

QString AccountDeletionSheetState::stepName() const {
    switch (_step) {
    case Step::explain:
        return QStringLiteral("explain");
    case Step::kept:
        return QStringLiteral("kept");
    case Step::disconnected:
        return QStringLiteral("disconnected");
    case Step::finish:
        return QStringLiteral("finish");
    case Step::finishing:
        return QStringLiteral("finishing");
    }
    return {};
}

QString AccountDeletionSheetState::title() const {
    return _stored ? QStringLiteral("Delete your account") : QStringLiteral("Delete a Quilo account");
}

bool AccountDeletionSheetState::showExplanation() const {
    // On the explain step this and showNotConnected are exact opposites. Stored but not live gives
    // the not-connected view; stored and live, or not stored at all, gives the explanation.
    return _step == Step::explain && !(_stored && !_live);
}

bool AccountDeletionSheetState::showNotConnected() const {
    return _step == Step::disconnected || (_step == Step::explain && _stored && !_live);
}

bool AccountDeletionSheetState::showFinishing() const {
    // The finish and finishing steps are shared with showDone, and _stored decides between the
    // two, so they are never both true.
    return _stored && (_step == Step::finish || _step == Step::finishing);
}

bool AccountDeletionSheetState::showDone() const {
    return !_stored && (_step == Step::finish || _step == Step::finishing);
}

QString AccountDeletionSheetState::notConnectedText() const {
    // Where sign-in is possible, the missing live account is explained as an ended sign-in;
    // otherwise the text blames the connection.
    return _signInAvailable ? kSignInEnded : kOffline;
}

QString AccountDeletionSheetState::nothingDeletedText() const {
    // Once the page has been opened, something may have been deleted there, so the text then
    // speaks only for this phone.
    return _pageOpened ? kNothingOnThisPhoneDeleted : kNothingDeleted;
}

QString AccountDeletionSheetState::finishText() const {
    const QString device = _profile == QuiloDistributionProfile::web ? QStringLiteral("browser")
                                                                     : QStringLiteral("phone");
    return QStringLiteral("When the account page says your Quilo account is deleted, finish here. Velmora then "
                          "deletes your player account and signs this ") +
           device + QStringLiteral(" out.");
}

void AccountDeletionSheetState::close(bool deleted) {
    if (_closed) {
        return;
    }
    // Set before the signal, so a receiver that calls leave() in its handler finds the sheet
    // closed already and closeRequested is emitted once.
    _closed = true;
    Q_EMIT closeRequested(deleted);
}

void AccountDeletionSheetState::leave() { close(false); }

void AccountDeletionSheetState::continueToPage() {
    // The lambda captures nothing and takes the pointer as a parameter, which is copied into the
    // coroutine frame. A capture would be lost when the lambda object goes out of scope while the
    // coroutine is still suspended.
    auto run = [](QPointer<AccountDeletionSheetState> self) -> QCoro::Task<void> {
        std::optional<QUrl> address;
        try {
            address = self->_controller.accountDeletionPage();
        } catch (...) {
            address.reset();
        }
        bool opened = false;
        if (address) {
            try {
                opened = co_await self->_controller.openDeletionPage(*address);
            } catch (...) {
                opened = false;
            }
        }
        // The sheet may have been destroyed or closed during the await, so self has to be tested
        // before any member is touched.
        if (!self || self->_closed) {
            co_return;
        }
        // With a stored account, no address counts as not being connected. Without one there is
        // nothing to reconnect, so the same case falls through to the page-not-opened error and
        // the step stays as it was.
        if (!address && self->_stored) {
            self->_step = Step::disconnected;
            self->_error.reset();
        } else {
            // Keeps an earlier success: if the page opened once and a second attempt fails, the
            // error is shown but finishing stays enabled.
            self->_pageOpened = self->_pageOpened || opened;
            if (opened) {
                self->_error.reset();
                self->_step = Step::finish;
            } else {
                self->_error = kPageNotOpened;
            }
        }
        Q_EMIT self->changed();
    };
    detach(run(QPointer<AccountDeletionSheetState>(this)), "AppPlatform");
}

void AccountDeletionSheetState::finish() {
    if (finishEnabled()) {
        startDeletion(false);
    }
}

void AccountDeletionSheetState::deletePlayerOnly() {
    // Does not ask for _pageOpened itself, because the offer is made only after a finish attempt,
    // which already required it.
    if (_step != Step::finishing && _offerPlayerOnly) {
        startDeletion(true);
    }
}

void AccountDeletionSheetState::startDeletion(bool playerOnly) {
    // Set before the coroutine starts, so a second press of either deletion button is refused
    // while this one runs.
    _step = Step::finishing;
    _error.reset();
    Q_EMIT changed();
    auto run = [](QPointer<AccountDeletionSheetState> self, bool playerOnly) -> QCoro::Task<void> {
        Change result = Change::failed;
        try {
            if (playerOnly) {
                result = co_await self->_controller.deletePlayerAccountOnly();
            } else {
                result = co_await self->_controller.completeAccountDeletion();
            }
        } catch (...) {
            // An exception is treated like a plain failure; otherwise the sheet would stay on the
            // finishing step with both buttons refused.
            result = Change::failed;
        }
        // Closing the sheet does not cancel the deletion; the controller's operation goes on and
        // only its result is dropped here.
        if (!self || self->_closed) {
            co_return;
        }
        if (result == Change::completed) {
            // The receiver of closeRequested may destroy the sheet, so the coroutine returns at
            // once without using self again.
            self->close(true);
            co_return;
        }
        if (playerOnly) {
            // _offerPlayerOnly is left set, so the player-only deletion can be tried again after a
            // failure.
            self->_step = Step::finish;
            self->_error = result == Change::signInRequired ? kPlayerOnlySignInEnded : kDeleteFailed;
        } else {
            self->settleFinish(result);
        }
        Q_EMIT self->changed();
    };
    detach(run(QPointer<AccountDeletionSheetState>(this), playerOnly), "AppPlatform");
}

void AccountDeletionSheetState::settleFinish(AppPlatformAccountChangeResult result) {
    // The deletion that was confirmed belongs to a different account, so the one on this device is
    // kept and this is not shown as an error.
    if (result == Change::otherAccount) {
        _step = Step::kept;
        _error.reset();
        return;
    }
    const bool web = _profile == QuiloDistributionProfile::web;
    _step = Step::finish;
    // Worked out anew for each result. On a phone, notConfirmed turns the offer on, and a retry
    // that ends in failed turns it off again; on the web it stays off.
    _offerPlayerOnly = !web && result == Change::notConfirmed;
    if (result == Change::notConfirmed) {
        _error = web ? kNotConfirmedWeb : kNotConfirmed;
    } else if (result == Change::signInRequired) {
        _error = kFinishSignInEnded;
    } else {
        // Takes failed and every result not handled above, so an error text is set for each of
        // them.
        _error = kDeleteFailed;
    }
}

} // namespace velmora
