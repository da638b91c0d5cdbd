/*
 * Checks how AccountBuildSettings and a redirect address become an AppPlatformAccountConfig. The
 * tests start from a complete set of desktop settings and change a part of it. They tell apart the
 * outcomes of fromSettings: a configuration, none with or without a console line, or a
 * FormatError. The table at the end goes through parse instead and compares the error text, which
 * also fixes the order in which the fields are checked.
 */
#include "app/account/app_platform_account_config.h"
#include "app/platform/errors.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace velmora;

namespace {

// A full set that is accepted as it stands. The ticket endpoint and the deletion page share the
// issuer's origin, and the profile keeps its default, so a test that changes one field sees the
// effect of that field alone.
AccountBuildSettings desktopSettings() {
    AccountBuildSettings settings;
    settings.issuer = "https://id.example.test";
    settings.clientId = "velmora";
    settings.ticketEndpoint = "https://id.example.test/nakama/ticket";
    settings.deletionPage = "https://id.example.test/account/delete";
    return settings;
}

// Captures console lines for the duration of a test.
class ConsoleCapture {
public:
    ConsoleCapture() {
        // The list is shared by all captures in the process, so lines from an earlier test have to
        // go first.
        lines().clear();
        // Qt takes a plain function pointer here, so the lambda cannot capture this; that is why
        // the lines live in a static list. Messages are not passed on to the previous handler
        // while the capture lasts.
        _previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    // Puts back the handler found at construction, so nested captures must end in reverse order.
    ~ConsoleCapture() { qInstallMessageHandler(_previous); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler _previous = nullptr;
};

// Gives the FormatError text, or an empty string when parse accepts the settings. Any other
// exception type escapes and fails the test.
std::string parseFailure(const AccountBuildSettings& settings, const QString& redirect) {
    try {
        AppPlatformAccountConfig::parse(settings, redirect);
    } catch (const FormatError& error) {
        return error.what();
    }
    return {};
}

const QString kLoopback = AppPlatformAccountConfig::kLoopbackRedirect;

} // namespace

TEST(AppPlatformAccountConfig, DesktopSettingsGiveLoopbackConfiguration) {
    const QString redirect =
        AppPlatformAccountConfig::redirectUriFor(QuiloDistributionProfile::desktopSelfDistributed);
    // Written out as a literal, so a change of port or path in the constant is noticed here.
    EXPECT_EQ(redirect, "http://127.0.0.1:17545/callback");
    const auto config = AppPlatformAccountConfig::fromSettings(desktopSettings(), redirect);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->redirectUri().toString(), "http://127.0.0.1:17545/callback");
    EXPECT_EQ(config->clientId(), "velmora");
    EXPECT_EQ(config->issuer().toString(), "https://id.example.test");
    EXPECT_EQ(config->ticketEndpoint().host(), config->issuer().host());
    EXPECT_EQ(config->ticketEndpoint().path(), "/nakama/ticket");
    EXPECT_EQ(config->deletionPage().host(), config->issuer().host());
    EXPECT_EQ(config->deletionPage().path(), "/account/delete");
}

// The loopback address needs both the desktop profile and a desktop host. With false as the second
// argument even the desktop profile gets the custom scheme, and the other profiles get it for
// either value.
TEST(AppPlatformAccountConfig, OtherProfilesAndHostsUseTheCustomScheme) {
    EXPECT_EQ(AppPlatformAccountConfig::redirectUriFor(
                  QuiloDistributionProfile::desktopSelfDistributed, false),
              "com.quiloworks.velmora:/oauthredirect");
    for (auto profile : {QuiloDistributionProfile::officialAndroid, QuiloDistributionProfile::officialIos,
                         QuiloDistributionProfile::sideloadAndroid, QuiloDistributionProfile::web}) {
        for (bool desktop : {true, false}) {
            EXPECT_EQ(AppPlatformAccountConfig::redirectUriFor(profile, desktop),
                      "com.quiloworks.velmora:/oauthredirect")
                << toString(profile).toStdString();
        }
    }
    EXPECT_FALSE(AppPlatformAccountConfig::closedCause(QuiloDistributionProfile::desktopSelfDistributed));
}

// The text form carries the enum name as a prefix, while the reverse lookup takes the bare value
// name. It wants the whole name: "desktop" is not matched to desktopSelfDistributed.
TEST(AppPlatformAccountConfig, ProfileTextForm) {
    EXPECT_EQ(toString(QuiloDistributionProfile::desktopSelfDistributed),
              "QuiloDistributionProfile.desktopSelfDistributed");
    EXPECT_EQ(distributionProfileFromName("sideloadAndroid"), QuiloDistributionProfile::sideloadAndroid);
    EXPECT_FALSE(distributionProfileFromName("desktop"));
}

// Settings with nothing filled in mean that accounts are not set up, which is no error and prints
// nothing. A half-filled set throws instead, as PartialSettingsAreIncomplete shows.
TEST(AppPlatformAccountConfig, UnconfiguredAccountsAreNoneWithoutMessage) {
    ConsoleCapture capture;
    EXPECT_FALSE(AppPlatformAccountConfig::fromSettings(AccountBuildSettings{}, kLoopback));
    EXPECT_TRUE(ConsoleCapture::lines().isEmpty());
}

// An empty redirect does not throw: the result is none, and exactly one console line gives the
// reason.
TEST(AppPlatformAccountConfig, EmptyRedirectKeepsSignInClosedWithConsoleLine) {
    ConsoleCapture capture;
    EXPECT_FALSE(AppPlatformAccountConfig::fromSettings(desktopSettings(), QString()));
    ASSERT_EQ(ConsoleCapture::lines().size(), 1);
    EXPECT_EQ(ConsoleCapture::lines().front(),
              "[AppPlatform] Desktop sign-in stays closed: the desktop redirect differs from the "
              "enrolled loopback callback.");
}

TEST(AppPlatformAccountConfig, PartialSettingsAreIncomplete) {
    // Pointers to members let the loop blank one field at a time on a fresh copy. The deletion
    // page is left out because its absence has a message of its own, covered by the
    // deletionMissing case.
    const auto blanks = std::initializer_list<QString AccountBuildSettings::*>{
        &AccountBuildSettings::issuer, &AccountBuildSettings::clientId,
        &AccountBuildSettings::ticketEndpoint};
    for (auto member : blanks) {
        AccountBuildSettings settings = desktopSettings();
        settings.*member = QString();
        try {
            AppPlatformAccountConfig::fromSettings(settings, kLoopback);
            // Without this line a call that returned normally would let the test pass.
            ADD_FAILURE() << "no error";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Incomplete account build configuration");
        }
    }
}

// The settings are complete apart from the profile, so the profile alone closes sign-in. Only the
// prefix of the line is compared, which leaves the wording of the cause free to change.
TEST(AppPlatformAccountConfig, ClosedCauseIsPrintedAndGivesNone) {
    ConsoleCapture capture;
    AccountBuildSettings settings = desktopSettings();
    settings.profile = QuiloDistributionProfile::web;
    EXPECT_FALSE(AppPlatformAccountConfig::fromSettings(settings, kLoopback));
    ASSERT_EQ(ConsoleCapture::lines().size(), 1);
    EXPECT_TRUE(ConsoleCapture::lines().front().startsWith("[AppPlatform] "));
}

// One row of the table. A null string, written {}, keeps the desktop value, whereas "" is empty
// but not null and does replace it. That is how deletionMissing passes an empty page.
struct UriCase {
    const char* name;
    QString issuer;
    QString clientId;
    QString redirect;
    QString ticketEndpoint;
    QString deletionPage;
    std::string message; // empty: accepted
};

class AccountConfigUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(AccountConfigUriTest, ParsesOrNamesTheFirstFailure) {
    const UriCase& c = GetParam();
    AccountBuildSettings settings = desktopSettings();
    if (!c.issuer.isNull()) {
        settings.issuer = c.issuer;
        settings.ticketEndpoint = c.issuer + "/nakama/ticket";
        settings.deletionPage = c.issuer + "/account/delete";
    }
    if (!c.clientId.isNull()) {
        settings.clientId = c.clientId;
    }
    // Comes after the issuer block so that an address given in the row wins over the derived one.
    if (!c.ticketEndpoint.isNull()) {
        settings.ticketEndpoint = c.ticketEndpoint;
    }
    if (!c.deletionPage.isNull()) {
        settings.deletionPage = c.deletionPage;
    }
    const QString redirect = c.redirect.isNull() ? kLoopback : c.redirect;
    // Only the first failure is reported. In issuerHttp the derived ticket endpoint and deletion
    // page use http as well, yet the issuer's message is expected.
    EXPECT_EQ(parseFailure(settings, redirect), c.message);
}

const std::string kIssuer = "Invalid OIDC issuer";
const std::string kClient = "Invalid OIDC public client identifier";
const std::string kRedirect = "Invalid OIDC redirect URI";
const std::string kTicket = "Invalid OIDC Nakama ticket endpoint";
const std::string kDeletion =
    "Invalid account deletion page: it must be an exact page on the identity service origin";

// Pads the path with 'p' to an exact total length. The base has 24 characters, so 2048 takes 2024
// of them and 2049 takes 2025. A length below 24 would return the base unshortened.
QString issuerOfLength(int length) {
    const QString base = "https://id.example.test/";
    return base + QString(length - base.size(), QLatin1Char('p'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AccountConfigUriTest,
    ::testing::Values(
        UriCase{"desktop", {}, {}, {}, {}, {}, ""},
        UriCase{"issuerHttp", "http://id.example.test", {}, {}, {}, {}, kIssuer},
        UriCase{"issuerQuery", "https://id.example.test?x=1", {}, {}, "https://id.example.test/nakama/ticket",
                "https://id.example.test/account/delete", kIssuer},
        UriCase{"issuerBareQuestionMark", "https://id.example.test?", {}, {},
                "https://id.example.test/nakama/ticket", "https://id.example.test/account/delete", kIssuer},
        UriCase{"issuerFragment", "https://id.example.test#top", {}, {},
                "https://id.example.test/nakama/ticket", "https://id.example.test/account/delete", kIssuer},
        UriCase{"issuerUserInfo", "https://user@id.example.test", {}, {},
                "https://id.example.test/nakama/ticket", "https://id.example.test/account/delete", kIssuer},
        UriCase{"issuer2049", issuerOfLength(2049), {}, {}, "https://id.example.test/nakama/ticket",
                "https://id.example.test/account/delete", kIssuer},
        UriCase{"issuer2048", issuerOfLength(2048), {}, {}, "https://id.example.test/nakama/ticket",
                "https://id.example.test/account/delete", ""},
        UriCase{"issuerNotAUri", "https://exa mple.test", {}, {}, {}, {}, kIssuer},
        UriCase{"clientLeadingSpace", {}, " velmora", {}, {}, {}, kClient},
        UriCase{"clientInnerTab", {}, "vel\tmora", {}, {}, {}, kClient},
        UriCase{"clientDelete", {}, QStringLiteral("velmora\u007f"), {}, {}, {}, kClient},
        UriCase{"clientControl", {}, QStringLiteral("vel\u0001mora"), {}, {}, {}, kClient},
        UriCase{"redirectLocalhostPort", {}, {}, "http://localhost:9999/cb", {}, {}, ""},
        UriCase{"redirectIpv6Loopback", {}, {}, "http://[::1]:17545/callback", {}, {}, ""},
        UriCase{"redirectPrivateNetwork", {}, {}, "http://192.168.1.10:17545/callback", {}, {}, kRedirect},
        UriCase{"redirectHttps", {}, {}, "https://app.example.org/done", {}, {}, ""},
        UriCase{"redirectCustomScheme", {}, {}, "com.quiloworks.velmora:/oauthredirect", {}, {}, ""},
        UriCase{"redirectOneLetterScheme", {}, {}, "v:/oauthredirect", {}, {}, kRedirect},
        UriCase{"redirectQuery", {}, {}, "http://127.0.0.1:17545/callback?", {}, {}, kRedirect},
        UriCase{"redirectFragment", {}, {}, "http://127.0.0.1:17545/callback#f", {}, {}, kRedirect},
        UriCase{"ticketOtherPort", {}, {}, {}, "https://id.example.test:8443/nakama/ticket", {}, kTicket},
        UriCase{"ticketTrailingSlash", {}, {}, {}, "https://id.example.test/nakama/ticket/", {}, kTicket},
        UriCase{"ticketExplicitDefaultPort", {}, {}, {}, "https://id.example.test:443/nakama/ticket", {}, ""},
        UriCase{"ticketOtherHost", {}, {}, {}, "https://other.example.test/nakama/ticket", {}, kTicket},
        UriCase{"deletionRoot", {}, {}, {}, {}, "https://id.example.test/", kDeletion},
        UriCase{"deletionEmptyPath", {}, {}, {}, {}, "https://id.example.test", kDeletion},
        UriCase{"deletionTicketPath", {}, {}, {}, {}, "https://id.example.test/nakama/ticket", kDeletion},
        UriCase{"deletionOtherHost", {}, {}, {}, {}, "https://other.example.test/account/delete", kDeletion},
        UriCase{"deletionMissing", {}, {}, {}, {}, "", kDeletion}),
    [](const ::testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });
