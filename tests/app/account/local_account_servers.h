#pragma once

#include "fake_nakama_server.h"
#include "test_identity_provider.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QProcessEnvironment>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace velmora::testing {

// The game server and, on the same TLS origin, the identity provider with its
// sign-in form, ticket endpoint and deletion page, all answered in this
// process: what the real program talks to in the end-to-end tests.
class LocalAccountServers {
public:
    LocalAccountServers();

    // Writes the test authority and the test browser (a script that notes each
    // address it is asked to open in <folder>/opened.txt) into `folder`, and
    // gives the run settings that point the program at these servers (none
    // when the folder cannot be written).
    QProcessEnvironment environment(const QString& folder) const;

    // Plays the browser for one request; redirects are not followed. The caller owns the reply.
    QNetworkReply* send(const QUrl& url, const QByteArray& form = {});
    // The sign-in in the browser: the form, the user's login and consent, then
    // the redirect back to the program's loopback address. Gives the final page.
    QByteArray signInAsTheUser(const QUrl& authorization);

    // Removes the program's stored game-server session from the session's
    // keyring: a session kept by an earlier test names a server that is gone.
    static bool forgetStoredSession();

    FakeNakamaServer server;
    TestIdentityProvider idp;

private:
    QNetworkAccessManager _network;
    QSslConfiguration _tls;
};

} // namespace velmora::testing
