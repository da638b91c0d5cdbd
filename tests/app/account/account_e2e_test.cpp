// Drives the real Velmora under X. Without account servers the home screen's
// account button opens an "unavailable" page. With the test's own game server
// and identity provider (named by the test build's run settings) the page is
// opened by keyboard and by pointer, the test plays the browser through the
// sign-in form over HTTP, the account is signed in, survives a restart and is
// deleted through the deletion sheet.
#include "e2e/velmora_x_session.h"
#include "fake_account_screen_controller.h"
#include "local_account_servers.h"
#include "screen_harness.h"
#include "test_certificate_authority.h"
#include "test_identity_provider.h"

#include "app/account/account_screen_controller.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <velmora/build_settings.h>

#include <cstdio>
#include <memory>

// Defined by the QML module's generated code. It is declared by hand because main calls it
// directly.
void qml_register_types_Velmora_App();

namespace {

using velmora::AccountHttpRequest;
using velmora::AccountHttpResponse;
using velmora::testing::FakeAccountScreenController;
using velmora::testing::LocalAccountServers;
using velmora::testing::ScreenHarness;
using velmora::testing::TestIdentityProvider;
using velmora::testing::VelmoraProcess;
using velmora::testing::XSession;
using velmora::testing::XWindow;

// X keysyms for the keys sent to the real window.
constexpr unsigned kTab = 0xff09;
constexpr unsigned kSpace = 0x20;

void save(const QImage& image, const char* name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    // A failed ASSERT in this helper leaves only the helper: the test is marked as failed but goes
    // on.
    ASSERT_FALSE(image.isNull());
    // PNG is lossless, so the quality value affects compression and file size, not the pixels.
    ASSERT_TRUE(image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 20));
}

void closeWindow(XSession& x, const XWindow& window, VelmoraProcess& velmora) {
    bool finished = false;
    // The close request is repeated because one may be missed while the program is busy. Each try
    // waits up to one second for the process to end, 15 seconds in all.
    for (int attempt = 0; attempt < 15 && !finished; ++attempt) {
        x.requestClose(window.id);
        finished = velmora.process.waitForFinished(1000);
    }
    EXPECT_TRUE(finished);
}

// Where the controls stand in a window of the real program's size, taken from
// the same views in this process over a scripted account.
struct Layout {
    // Stays at -1 when Tab never reaches the button, which the sign-in test checks before using
    // it.
    int tabsToAccount = -1;
    QPoint accountButton, signIn, deleteEntry, deleteContinue, deleteFinish;
};

QPoint centreOf(ScreenHarness& harness, const char* name) {
    QQuickItem* item = nullptr;
    // The result is not checked here; an item that never appears shows up as a null lookup below.
    harness.waitUntil([&] { return (item = harness.visibleItem(QString::fromLatin1(name))) != nullptr; });
    // Page and sheet transitions end first.
    harness.settle(900);
    // Looked up again because the item may have been hidden or replaced during the transition. The
    // point (-1, -1) marks a control that was not found.
    item = harness.visibleItem(QString::fromLatin1(name));
    return item ? ScreenHarness::windowRect(item).center().toPoint() : QPoint(-1, -1);
}

// Runs the App's views twice in this process, once as a guest and once signed in, and notes where
// the controls are. The real program can then be driven by plain coordinates, since the test
// cannot look into another process's items. This holds only if both windows have the same size.
Layout measure(QSize size) {
    Layout layout;
    FakeAccountScreenController controller;
    // The instance is shared by the whole process, and the controller is declared outside both
    // harness blocks so that it outlives the views using it.
    velmora::AccountScreenController::setInstance(&controller);
    {
        ScreenHarness harness;
        harness.loadApp(size.width(), size.height());
        layout.accountButton = centreOf(harness, "home_account_action");
        harness.activate();
        // Counts the Tab presses from the activated window to the button. The first match ends the
        // loop, and 40 presses is the limit if the button never takes focus.
        for (int tabs = 1; tabs <= 40 && layout.tabsToAccount < 0; ++tabs) {
            QTest::keyClick(harness.window(), Qt::Key_Tab);
            QQuickItem* focused = harness.window()->activeFocusItem();
            if (focused && focused->objectName() == QLatin1String("home_account_action")) {
                layout.tabsToAccount = tabs;
            }
        }
        harness.click(harness.visibleItem(QStringLiteral("home_account_action")));
        layout.signIn = centreOf(harness, "account_sign_in");
    }
    // The second pass starts from a signed-in account. A new harness loads the App afresh, so
    // nothing of the guest page is left open.
    controller.stored = controller.live = true;
    controller.displayName = QStringLiteral("Player");
    {
        ScreenHarness harness;
        harness.loadApp(size.width(), size.height());
        harness.click(harness.visibleItem(QStringLiteral("home_account_action")));
        // Each deletion control appears only after the previous one is clicked, so measuring and
        // clicking have to alternate.
        layout.deleteEntry = centreOf(harness, "account_delete_entry");
        harness.click(harness.visibleItem(QStringLiteral("account_delete_entry")));
        layout.deleteContinue = centreOf(harness, "account_delete_continue");
        harness.click(harness.visibleItem(QStringLiteral("account_delete_continue")));
        layout.deleteFinish = centreOf(harness, "account_delete_finish");
    }
    // The controller is a local, so the shared pointer has to be cleared before it goes out of
    // scope.
    velmora::AccountScreenController::setInstance(nullptr);
    return layout;
}

// The addresses the test browser was asked to open, one a line.
QStringList opened(const QString& folder) {
    QFile file(QDir(folder).filePath(QStringLiteral("opened.txt")));
    // Before the first address is recorded there may be no file, which counts as nothing opened.
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Clicks until the program says `text`: a click during a page or sheet
// transition can be lost on a loaded machine.
bool clickUntil(XSession& x, const XWindow& window, QPoint at, VelmoraProcess& velmora, const QString& text) {
    // Three tries of up to four seconds each, so a failure takes about 12 seconds to report.
    for (int attempt = 0; attempt < 3; ++attempt) {
        x.click(window, at);
        if (velmora.waitForOutput(text, 4000)) {
            return true;
        }
    }
    return false;
}

bool waitForOpened(const QString& folder, int count, VelmoraProcess& velmora) {
    QElapsedTimer clock;
    clock.start();
    while (opened(folder).size() < count && clock.elapsed() < 15000) {
        // Waits for a character that the program is not expected to print. This serves as a pause
        // of up to 100 ms between looks at the file.
        velmora.waitForOutput(QStringLiteral("\x01"), 100);
    }
    return opened(folder).size() >= count;
}

} // namespace

TEST(AccountEndToEnd, HomeOpensTheAccountPageAndBackReturns) {
    // A temporary configuration folder keeps a window geometry or setting from an earlier run out
    // of this one.
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcessEnvironment env;
    // The test follows the page through its debug lines, such as "opened; rows: ...", so that
    // logging category has to be switched on.
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("velmora.account.page.debug=true"));
    VelmoraProcess velmora(config.path(), env);
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000)) << velmora.output.toStdString();
    XSession x;
    ASSERT_TRUE(x.isConnected());
    const auto found = x.waitForWindow(QStringLiteral("Velmora"), 10000);
    ASSERT_TRUE(found.has_value());
    XWindow window = *found;
    // The fixed click positions below fit only this size, which is also
    // WindowPlacement::kDefaultSize.
    ASSERT_EQ(window.geometry.size(), QSize(1280, 800));
    QTest::qWait(800);

    // "Sign in" beside the motto; on a loaded machine the first click may come before home is ready.
    bool opened = false;
    // Up to four clicks with four seconds each; the loop ends as soon as the page reports itself
    // open.
    for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
        x.click(window, QPointF(755, 80));
        opened = velmora.waitForOutput(QStringLiteral("opened; rows: unavailable"), 4000);
    }
    ASSERT_TRUE(opened) << velmora.output.toStdString();
    // Lets the page transition finish, so the picture shows the page at rest.
    QTest::qWait(800);
    save(x.grab(window), "account_e2e_unavailable.png");

    // The back arrow closes the page.
    x.click(window, QPointF(24, 28));
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("closed"), 10000)) << velmora.output.toStdString();
    closeWindow(x, window, velmora);
}

TEST(AccountEndToEnd, SignInThroughTheBrowserSurvivesARestartAndTheAccountIsDeleted) {
    if (!velmora::build::kAccountTestServers) {
        GTEST_SKIP() << "a product build takes no test servers";
    }
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    // Measured before the servers and the real program start, so the scripted account has left the
    // process by then.
    const Layout layout = measure(QSize(1280, 800));
    ASSERT_GT(layout.tabsToAccount, 0);
    // A control that was not found has x = -1, so the smallest x exposes a failed measurement
    // before it turns into a stray click.
    ASSERT_GE(std::min({layout.signIn.x(), layout.deleteEntry.x(), layout.deleteFinish.x()}), 0);
    LocalAccountServers servers;
    ASSERT_NE(servers.server.port(), 0);
    // A session left by an earlier run would make the first start signed in and break the guest
    // steps.
    ASSERT_TRUE(LocalAccountServers::forgetStoredSession());
    const QProcessEnvironment env = servers.environment(config.path());
    ASSERT_FALSE(env.isEmpty());
    XSession x;
    ASSERT_TRUE(x.isConnected());
    // Collects the output of all three runs for the check for secrets at the end.
    QString console;
    // Waits for start-up and then for the native session, because the account page depends on
    // both. The result is also empty if no window turns up within ten seconds.
    const auto start = [&](VelmoraProcess& velmora) -> std::optional<XWindow> {
        if (!velmora.waitForOutput(QStringLiteral("[Startup] 10/10"), 30000) ||
            !velmora.waitForOutput(QStringLiteral("[AppPlatform] Native session ready."), 15000)) {
            return std::nullopt;
        }
        auto window = x.waitForWindow(QStringLiteral("Velmora"), 10000);
        QTest::qWait(1200);
        return window;
    };

    {
        VelmoraProcess velmora(config.path(), env);
        const auto found = start(velmora);
        ASSERT_TRUE(found) << velmora.output.toStdString();
        const XWindow window = *found;
        EXPECT_TRUE(velmora.output.contains(QStringLiteral("[AppPlatform] Test account servers in use.")));

        // Keyboard: Tab to the account button, Space opens the page.
        x.focus(window);
        QTest::qWait(300);
        // Replays the number of Tab presses counted in measure. The short pause gives the program
        // time to move the focus between keys.
        for (int tab = 0; tab < layout.tabsToAccount; ++tab) {
            x.key(kTab);
            QTest::qWait(60);
        }
        x.key(kSpace);
        // The listed rows tell the account state: "sign-in delete" is a guest, and "signed-in
        // delete" is an account.
        ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("opened; rows: sign-in delete"), 8000))
            << velmora.output.toStdString();
        QTest::qWait(800);
        save(x.grab(window), "account_e2e_guest.png");
        x.click(window, QPointF(24, 28));
        ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("closed"), 8000));
        QTest::qWait(800);

        // Pointer: the account button, then "Sign in".
        console += velmora.output;
        // The keyboard pass has already printed the line awaited next. The buffer is emptied so
        // that the old line cannot pass for the pointer's result, after its text has been kept for
        // the secrets check.
        velmora.output.clear();
        ASSERT_TRUE(clickUntil(x, window, layout.accountButton, velmora, QStringLiteral("opened; rows: sign-in delete")))
            << velmora.output.toStdString();
        QTest::qWait(800);
        ASSERT_TRUE(clickUntil(x, window, layout.signIn, velmora, QStringLiteral("rows: signing-in delete")))
            << velmora.output.toStdString();
        // The address is recorded by the test's browser, so its arrival shows that the program
        // really handed the page over.
        ASSERT_TRUE(waitForOpened(config.path(), 1, velmora)) << velmora.output.toStdString();
        QTest::qWait(500);
        save(x.grab(window), "account_e2e_signing_in.png");

        const QUrl authorization(opened(config.path()).at(0));
        EXPECT_EQ(authorization.path(), "/authorize");
        // The provider must send the browser back to the program's own loopback listener, so the
        // redirect has to name that exact address and port.
        EXPECT_EQ(QUrlQuery(authorization).queryItemValue("redirect_uri", QUrl::FullyDecoded),
                  "http://127.0.0.1:17545/callback");
        // Plays the user in the browser and returns the page that the browser ends on, which
        // should be the program's own closing message.
        const QByteArray landing = servers.signInAsTheUser(authorization);
        EXPECT_TRUE(landing.contains("You are signed in. Return to Velmora.")) << landing.toStdString();
        ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("rows: signed-in delete"), 15000)) << velmora.output.toStdString();
        QTest::qWait(1200);
        save(x.grab(window), "account_e2e_signed_in.png");
        // Exactly one call: the guest is claimed for the account once, without a repeat.
        EXPECT_EQ(servers.server.count("/v2/rpc/app_platform_claim_guest"), 1);
        closeWindow(x, window, velmora);
        // Drained after the exit so that the last lines written during shutdown are checked too.
        console += velmora.drain();
    }
    {
        // A restart finds the account again.
        VelmoraProcess velmora(config.path(), env);
        // Same folder and environment as before, so the signed-in state can come only from what
        // the first run stored.
        const auto found = start(velmora);
        ASSERT_TRUE(found) << velmora.output.toStdString();
        const XWindow window = *found;
        // The page must show the account as soon as it opens, with no new sign-in.
        ASSERT_TRUE(clickUntil(x, window, layout.accountButton, velmora, QStringLiteral("opened; rows: signed-in delete")))
            << velmora.output.toStdString();
        QTest::qWait(1200);
        save(x.grab(window), "account_e2e_restored.png");

        // Deleting: the sheet opens the deletion page in the browser, the
        // browser confirms it there, and "Finish deleting" completes it here.
        ASSERT_TRUE(clickUntil(x, window, layout.deleteEntry, velmora, QStringLiteral("deletion step: explain")))
            << velmora.output.toStdString();
        QTest::qWait(800);
        ASSERT_TRUE(clickUntil(x, window, layout.deleteContinue, velmora, QStringLiteral("deletion step: finish")))
            << velmora.output.toStdString();
        // The list of opened addresses carries over from the first run: entry 0 is the sign-in
        // page, so the deletion page is the second one.
        ASSERT_TRUE(waitForOpened(config.path(), 2, velmora)) << velmora.output.toStdString();
        const QUrl page(opened(config.path()).at(1));
        EXPECT_EQ(page.path(), "/account/delete");
        // Fetching the page stands for the user's confirmation in the browser. It has to happen
        // before "Finish deleting" is clicked, which completes the deletion in the program.
        std::unique_ptr<QNetworkReply> visited(servers.send(page));
        EXPECT_TRUE(visited->readAll().contains("deleted"));
        QTest::qWait(800);
        // The row returning to "sign-in" is the visible sign that the program dropped the account.
        ASSERT_TRUE(clickUntil(x, window, layout.deleteFinish, velmora, QStringLiteral("rows: sign-in delete"))) << velmora.output.toStdString();
        QTest::qWait(1200);
        save(x.grab(window), "account_e2e_deleted.png");
        // The count shows that the deletion reached the server, and that it did so once.
        EXPECT_EQ(servers.server.count("/v2/rpc/app_platform_complete_account_deletion"), 1);
        closeWindow(x, window, velmora);
        console += velmora.drain();
    }
    {
        // After a restart the device is a guest: no account session was kept.
        VelmoraProcess velmora(config.path(), env);
        const auto found = start(velmora);
        ASSERT_TRUE(found) << velmora.output.toStdString();
        // Opening as a guest here shows that the deletion also held on disk, not just in the
        // memory of the previous run.
        EXPECT_TRUE(clickUntil(x, *found, layout.accountButton, velmora, QStringLiteral("opened; rows: sign-in delete")))
            << velmora.output.toStdString();
        closeWindow(x, *found, velmora);
        console += velmora.drain();
    }
    // Nothing secret reached the console of any run.
    ASSERT_FALSE(servers.idp.secretsSeen.isEmpty());
    for (const QString& secret : servers.idp.secretsSeen + servers.server.secretsSeen) {
        EXPECT_FALSE(console.contains(secret));
    }
}

namespace {

// The browser against the npm provider: its development sign-in form, then its
// consent form, following its redirects with its cookies, until it sends the
// browser back to the loopback callback. Gives that address.
QUrl signInAtTheCertifiedProvider(const QUrl& authorization, QString* trace) {
    QNetworkAccessManager network;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the list of trusted authorities for these requests, so the provider's certificate
    // is accepted only through the test's own authority.
    tls.setCaCertificates({velmora::testing::TestCertificateAuthority::instance().authority});
    QUrl next = authorization;
    // A null form means that the next request is a GET; any other value is posted.
    QByteArray form;
    // Bounds the walk, so a provider that keeps redirecting ends in an empty URL instead of an
    // endless loop.
    for (int step = 0; step < 12; ++step) {
        QNetworkRequest request(next);
        request.setSslConfiguration(tls);
        // Redirects are followed by hand so that each hop can be traced and the final callback is
        // returned without being visited. The caller sends that one itself.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply;
        if (form.isNull()) {
            reply.reset(network.get(request));
        } else {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
            reply.reset(network.post(request, form));
        }
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply has already finished, its signal will not come again, and the loop would
        // wait forever.
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        *trace += QStringLiteral("%1 %2 -> %3\n").arg(form.isNull() ? "GET" : "POST", next.path()).arg(status);
        // Cleared once sent, so the redirect that follows a posted form is fetched with GET.
        form = QByteArray();
        if (status >= 300 && status < 400) {
            // Location may be relative, so it is resolved against the address just requested.
            next = next.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
            if (next.host() == QLatin1String("127.0.0.1")) {
                return next;
            }
            continue;
        }
        // Picks the form by its target, an address containing "/interaction/"; both the sign-in
        // and the consent page are expected to have one.
        const QRegularExpression action(QStringLiteral("action=\"([^\"]*/interaction/[^\"]+)\""));
        const QRegularExpressionMatch match = action.match(QString::fromUtf8(body));
        // An error status or an unknown page ends the walk, and the start of the body goes into
        // the trace to explain why.
        if (status != 200 || !match.hasMatch()) {
            *trace += QString::fromUtf8(body.left(400));
            return {};
        }
        next = next.resolved(QUrl(match.captured(1)));
        // Only the sign-in page has a field named "login"; a page without it is taken as the
        // consent form.
        form = body.contains("name=\"login\"")
                   ? "prompt=login&login=" + TestIdentityProvider::kSubject.toUtf8() + "&password=any"
                   : QByteArray("prompt=consent");
    }
    return {};
}

} // namespace

TEST(AccountEndToEnd, SignInWithTheCertifiedProviderFromNpm) {
    if (!velmora::build::kAccountTestServers) {
        GTEST_SKIP() << "a product build takes no test servers";
    }
    const QDir tool(QStringLiteral(VELMORA_OIDC_PROVIDER_DIR));
    // The provider comes from npm and is not part of the build, so a missing install fails here
    // with a hint instead of as a start-up timeout.
    ASSERT_TRUE(tool.exists(QStringLiteral("node_modules/oidc-provider/package.json")))
        << "npm ci in tools/oidc-provider (scripts/install-deps.sh does it)";
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const auto& authority = velmora::testing::TestCertificateAuthority::instance();
    QFile cert(config.filePath(QStringLiteral("server.pem")));
    QFile key(config.filePath(QStringLiteral("server.key")));
    ASSERT_TRUE(cert.open(QIODevice::WriteOnly) && key.open(QIODevice::WriteOnly));
    cert.write(authority.serverCertificate.toPem());
    key.write(authority.serverKey.toPem());
    // Closing flushes both files, which must be complete before node reads them.
    cert.close();
    key.close();
    QProcess node;
    // The provider's errors go straight to the test's own error output, while its standard output
    // stays readable for the "ready" line.
    node.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    node.start(QStringLiteral("node"), {tool.filePath(QStringLiteral("serve.js")), cert.fileName(), key.fileName()});
    ASSERT_TRUE(node.waitForReadyRead(20000)) << "the provider did not start";
    const QString ready = QString::fromUtf8(node.readLine()).trimmed();
    ASSERT_TRUE(ready.startsWith(QLatin1String("ready https://localhost:"))) << ready.toStdString();
    // Drops the six characters of "ready ", which leaves the issuer address from "https" on.
    const QString issuer = ready.mid(6);

    LocalAccountServers servers;
    ASSERT_TRUE(LocalAccountServers::forgetStoredSession());
    QProcessEnvironment env = servers.environment(config.path());
    ASSERT_FALSE(env.isEmpty());
    // Only the identity provider is exchanged; the rest of the environment still comes from the
    // local test servers.
    env.insert(QStringLiteral("VELMORA_TEST_OIDC_ISSUER"), issuer);
    XSession x;
    ASSERT_TRUE(x.isConnected());
    const Layout layout = measure(QSize(1280, 800));
    VelmoraProcess velmora(config.path(), env);
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("[AppPlatform] Native session ready."), 30000))
        << velmora.output.toStdString();
    const auto window = x.waitForWindow(QStringLiteral("Velmora"), 10000);
    ASSERT_TRUE(window);
    QTest::qWait(1200);
    ASSERT_TRUE(clickUntil(x, *window, layout.accountButton, velmora, QStringLiteral("opened; rows: sign-in delete")))
        << velmora.output.toStdString();
    QTest::qWait(800);
    ASSERT_TRUE(clickUntil(x, *window, layout.signIn, velmora, QStringLiteral("rows: signing-in delete")))
        << velmora.output.toStdString();
    ASSERT_TRUE(waitForOpened(config.path(), 1, velmora)) << velmora.output.toStdString();
    QString trace;
    const QUrl back = signInAtTheCertifiedProvider(QUrl(opened(config.path()).at(0)), &trace);
    // An empty URL from a failed walk has port -1 and stops here, with the trace showing each
    // request and its status.
    ASSERT_EQ(back.port(), 17545) << trace.toStdString();
    // The callback must name the provider that answered, exactly as it announced itself at the
    // start.
    EXPECT_EQ(QUrlQuery(back).queryItemValue(QStringLiteral("iss"), QUrl::FullyDecoded), issuer);
    // Delivers the callback to the waiting program, which finishes the sign-in and serves the
    // closing page.
    std::unique_ptr<QNetworkReply> landing(servers.send(back));
    EXPECT_TRUE(landing->readAll().contains("You are signed in. Return to Velmora."));
    ASSERT_TRUE(velmora.waitForOutput(QStringLiteral("rows: signed-in delete"), 15000)) << velmora.output.toStdString();
    EXPECT_EQ(servers.server.count("/v2/rpc/app_platform_claim_guest"), 1);
    QTest::qWait(1000);
    save(x.grab(*window), "account_e2e_npm_provider_signed_in.png");
    closeWindow(x, *window, velmora);
    // The provider keeps serving until it is killed. If an ASSERT leaves the test earlier,
    // QProcess kills the child in its destructor.
    node.kill();
    node.waitForFinished(5000);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Checked before the application object exists, because Qt would abort without a display. The
    // separate exit code differs from the 1 that failed tests return.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "No X display: the end-to-end test needs one.\n");
        return 77;
    }
    // QTest's key helpers take the application for a QApplication when Qt
    // Widgets is linked (the shell's plugins bring it in).
#ifdef QT_WIDGETS_LIB
    QApplication app(argc, argv);
#else
    QGuiApplication app(argc, argv);
#endif
    // The module's types have to be registered before a harness loads the App's views.
    qml_register_types_Velmora_App();
    // The controls style must be chosen before the first QML using Qt Quick Controls is loaded; a
    // later call has no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return RUN_ALL_TESTS();
}
