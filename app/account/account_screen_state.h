#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

class AccountScreenController;

// The account page's decisions: which rows it shows for the account on this
// device, the busy flags of sign-in, sign-out and reconnect, and the fixed
// snack-bar texts of their results. Only the latest sign-in press counts.
class AccountScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool storedAccount READ storedAccount NOTIFY changed)
    Q_PROPERTY(bool showReconnect READ showReconnect NOTIFY changed)
    Q_PROPERTY(bool reconnectWithSignIn READ reconnectWithSignIn NOTIFY changed)
    Q_PROPERTY(bool showSignInOffer READ showSignInOffer NOTIFY changed)
    Q_PROPERTY(bool showUnavailable READ showUnavailable NOTIFY changed)
    Q_PROPERTY(QString signedInTitle READ signedInTitle NOTIFY changed)
    Q_PROPERTY(bool signingIn READ signingIn NOTIFY changed)
    Q_PROPERTY(bool signingOut READ signingOut NOTIFY changed)
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool showDeleteEntry READ showDeleteEntry NOTIFY changed)
    Q_PROPERTY(QString deleteEntryTitle READ deleteEntryTitle NOTIFY changed)

public:
    static inline const QString kSignedIn = QStringLiteral("Signed in.");
    static inline const QString kSignInUnavailable = QStringLiteral("Account sign-in is not available right now.");
    static inline const QString kSignInFailed = QStringLiteral("Could not sign in. Please try again.");
    static inline const QString kStillOffline = QStringLiteral("Still offline. Check your connection and try again.");
    static inline const QString kSignedOut = QStringLiteral("Signed out. This device plays as a guest again.");
    static inline const QString kSignOutFailed = QStringLiteral("Could not sign out. Please try again.");
    static inline const QString kDeleted = QStringLiteral("Your account is deleted and this phone is signed out.");
    static inline const QString kDeletedWeb =
        QStringLiteral("Your account is deleted and this browser is signed out.");
    static inline const QString kDeleteEntrySubtitle =
        QStringLiteral("Removes your Quilo account after you sign in again to confirm.");

    explicit AccountScreenState(QObject* parent = nullptr);
    // Tests hand in their controller; the page uses the process's one.
    AccountScreenState(AccountScreenController& controller, QObject* parent = nullptr);
    ~AccountScreenState() override;

    bool storedAccount() const;
    bool showReconnect() const;
    bool reconnectWithSignIn() const;
    bool showSignInOffer() const;
    bool showUnavailable() const;
    QString signedInTitle() const;
    bool signingIn() const { return _signingIn; }
    bool signingOut() const { return _signingOut; }
    bool reconnecting() const { return _reconnecting; }
    bool busy() const { return _signingIn || _signingOut || _reconnecting; }
    // The delete row shows when the build has a deletion page; it opens the sheet.
    bool showDeleteEntry() const;
    QString deleteEntryTitle() const;
    // The rows on show, as words ("signed-in offline", "sign-in", ...).
    QString rowsShown() const;

    Q_INVOKABLE void signIn(bool restart);
    Q_INVOKABLE void reconnect();
    Q_INVOKABLE void signOut();
    // Reads the account flags again (after a page or sheet closed).
    Q_INVOKABLE void refresh();
    // The deletion sheet closed; `deleted` when the account was deleted.
    Q_INVOKABLE void deletionClosed(bool deleted);

Q_SIGNALS:
    void changed();
    void snackBarRequested(const QString& text);

private:
    void loadDisplayName();

    AccountScreenController& _controller;
    bool _signingIn = false;
    bool _signingOut = false;
    bool _reconnecting = false;
    int _signInPress = 0;
    std::optional<QString> _displayName;
};

} // namespace velmora
