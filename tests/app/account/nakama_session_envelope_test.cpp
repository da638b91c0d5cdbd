/*
 * Covers how a session is turned into stored text and back, and how its facts are read out of the
 * access token. The envelope carries just a version, an app id and the two tokens; user id, expiry
 * times and the identity variable are derived again from token claims when it is decoded. The
 * tests build tokens with chosen payloads, push them through encode, decode, the claim reader or
 * restore, and compare values or exact error texts. Size, nesting and number limits are tried on
 * both sides of the border where one is known.
 */
#include "app/account/nakama_session_claims.h"
#include "app/account/nakama_session_envelope.h"
#include "app/platform/errors.h"
#include "test_tokens.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::accessToken;
using velmora::testing::jwt;
using velmora::testing::refreshToken;

namespace {

// The variables are empty and both expiry times are now, unlike the claims in the test tokens. A
// decoded session that shows the claim values therefore got them from the tokens.
NakamaSession sessionOf(const QString& token, const QString& refresh) {
    return NakamaSession(token, refresh, QStringLiteral("user-1"), {}, QDateTime::currentDateTimeUtc(),
                         QDateTime::currentDateTimeUtc());
}

// Returns an empty string when encoding succeeds. Other exception types pass through and fail the
// test.
std::string encodeFailure(const NakamaSession& session) {
    try {
        NakamaSessionEnvelope::encode(session);
    } catch (const FormatError& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(NakamaSessionEnvelope, EncodesFourMembersInOrderWithoutSpaces) {
    const QString token = accessToken();
    const QString refresh = refreshToken();
    const QString text = NakamaSessionEnvelope::encode(sessionOf(token, refresh));
    // Compares the whole text, so a changed member order, an added space or an extra member breaks
    // the test.
    EXPECT_EQ(text, QStringLiteral(R"({"contract_version":1,"app_id":"velmora","token":")") + token +
                        QStringLiteral(R"(","refresh_token":")") + refresh + QStringLiteral("\"}"));
}

// The expected times are 2100-01-01 UTC for the access token and 30 days (2592000 seconds) later
// for the refresh token.
TEST(NakamaSessionEnvelope, RoundTripRestoresUserExpiryAndIdentity) {
    const NakamaSession decoded = NakamaSessionEnvelope::decode(
        NakamaSessionEnvelope::encode(sessionOf(accessToken(R"({"identity":"oidc"})"), refreshToken())));
    EXPECT_EQ(decoded.userId(), "user-1");
    EXPECT_EQ(decoded.vars(), (NakamaSession::Vars{{"identity", "oidc"}}));
    EXPECT_EQ(decoded.expiresAt(), QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC));
    EXPECT_EQ(decoded.refreshExpiresAt(), QDateTime::fromSecsSinceEpoch(4105036800, Qt::UTC));
}

TEST(NakamaSessionEnvelope, EncodeRefusesMissingRefreshTokenAndOversizedEnvelope) {
    EXPECT_EQ(encodeFailure(sessionOf(accessToken(), QString())), "Invalid Nakama session envelope");
    // Two tokens of the largest length still overflow the envelope cap.
    const QString longest = accessToken(R"({"identity":"guest"})", "user-1", 24576);
    // Confirms that the helper padded to the exact length, since the size cases below rest on it.
    // Two such tokens make 49152 characters before the member names are added; one of them with a
    // short refresh token still fits.
    ASSERT_EQ(longest.size(), 24576);
    EXPECT_EQ(encodeFailure(sessionOf(longest, refreshToken(24576))), "Invalid Nakama session envelope");
    EXPECT_EQ(encodeFailure(sessionOf(longest, refreshToken())), "");
}

// Lengths 16 and 24576 are the inclusive ends. The rows with whitespace are 21 characters long, so
// the whitespace alone makes them invalid, including the no-break space U+00A0.
TEST(NakamaSessionEnvelope, TokenLengthAndWhitespaceLimits) {
    const struct {
        QString token;
        bool valid;
    } cases[] = {
        {QString(15, 'a'), false},
        {QString(16, 'a'), true},
        {QString(24576, 'a'), true},
        {QString(24577, 'a'), false},
        {QString(20, 'a') + " ", false},
        {QString(20, 'a') + "\n", false},
        {QString(20, 'a') + "\r", false},
        {QString(10, 'a') + "\t" + QString(10, 'a'), false},
        {QString(10, 'a') + QChar(0x00A0) + QString(10, 'a'), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NakamaSessionEnvelope::validToken(c.token), c.valid) << c.token.size();
    }
}

// Valid JSON is not enough: an array or a bare string is refused, as the top level must be an
// object. The last text is one character more than two longest tokens together.
TEST(NakamaSessionEnvelope, DecodeRejectsAnyNonJsonOrOversizedText) {
    for (const QString& text : {QString(), QStringLiteral("{"), QStringLiteral("[]"),
                                QStringLiteral("\"velmora\""), QString(49153, QLatin1Char(' '))}) {
        EXPECT_THROW(NakamaSessionEnvelope::decode(text), FormatError) << text.left(10).toStdString();
    }
}

TEST(NakamaSessionClaims, IdentityVarsFromAccessToken) {
    const auto identity = [](const std::string& payload) {
        return NakamaSessionClaims::identityVarsFromAccessToken(jwt(payload));
    };
    // A missing, null or empty vrs, or a null identity, means no identity and is not an error.
    EXPECT_TRUE(identity(R"({"uid":"u"})").isEmpty());
    EXPECT_TRUE(identity(R"({"uid":"u","vrs":null})").isEmpty());
    EXPECT_TRUE(identity(R"({"uid":"u","vrs":{}})").isEmpty());
    EXPECT_TRUE(identity(R"({"uid":"u","vrs":{"identity":null,"x":"y"}})").isEmpty());
    // Variables other than identity are dropped, so x does not reach the session.
    EXPECT_EQ(identity(R"({"vrs":{"identity":"guest","x":"y"}})"),
              (NakamaSession::Vars{{"identity", "guest"}}));

    const std::string claimError = "Invalid Nakama session identity claim";
    // An identity that is present must match exactly: "Guest" fails on its capital letter and 1 on
    // its type. A vrs or a payload that is not an object gives the same error.
    for (const char* payload :
         {R"({"vrs":{"identity":"admin"}})", R"({"vrs":{"identity":"Guest"}})",
          R"({"vrs":{"identity":1}})", R"({"vrs":"guest"})", R"({"vrs":["guest"]})", R"([1,2])"}) {
        try {
            identity(payload);
            ADD_FAILURE() << payload;
        } catch (const FormatError& error) {
            EXPECT_EQ(error.what(), claimError) << payload;
        }
    }
    // A token needs exactly three parts separated by dots; these have two, four and one.
    for (const QString& token : {QStringLiteral("a.b"), QStringLiteral("a.b.c.d"),
                                QStringLiteral("abc")}) {
        EXPECT_THROW(NakamaSessionClaims::identityVarsFromAccessToken(token), FormatError);
    }
}

// Decoding runs base64url, then UTF-8, then JSON. The samples get one step further each time, so
// the message tells which step refused them.
TEST(NakamaSessionClaims, DecodingStepsRaiseTheirOwnErrors) {
    const auto failure = [](const QString& token) -> std::string {
        try {
            NakamaSessionClaims::identityVarsFromAccessToken(token);
        } catch (const FormatError& error) {
            return error.what();
        }
        return {};
    };
    EXPECT_EQ(failure(QStringLiteral("h.a*b.s")), "Invalid base64url text");
    // The bytes ff and fe never occur in UTF-8, yet they encode to proper base64url text, so the
    // first step passes.
    const QByteArray badUtf8 =
        QByteArray("\xff\xfe{}").toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    EXPECT_EQ(failure(QStringLiteral("h.") + QString::fromLatin1(badUtf8) + QStringLiteral(".s")),
              "Invalid UTF-8 text");
    EXPECT_EQ(failure(jwt("{not json")), "Invalid JSON text");
}

// The variables given here disagree with the token, and the token wins: identity becomes guest and
// x disappears. Expiry times of 10 and 20 seconds differ from the token's own, so recomputing them
// would be noticed.
TEST(NakamaSessionClaims, RestoreReplacesVarsAndKeepsTheRest) {
    const NakamaSession session(accessToken(R"({"identity":"guest","x":"y"})"), refreshToken(), "user-1",
                                {{"x", "y"}, {"identity", "oidc"}},
                                QDateTime::fromSecsSinceEpoch(10, Qt::UTC),
                                QDateTime::fromSecsSinceEpoch(20, Qt::UTC));
    const NakamaSession restored = NakamaSessionClaims::restoreIdentityVars(session);
    EXPECT_EQ(restored.vars(), (NakamaSession::Vars{{"identity", "guest"}}));
    EXPECT_EQ(restored.token(), session.token());
    EXPECT_EQ(restored.refreshToken(), session.refreshToken());
    EXPECT_EQ(restored.userId(), session.userId());
    EXPECT_EQ(restored.expiresAt(), session.expiresAt());
    EXPECT_EQ(restored.refreshExpiresAt(), session.refreshExpiresAt());
}

TEST(NakamaSessionClaims, ATooDeepPayloadIsInvalidJson) {
    // Nesting of 100000 levels must end in a FormatError instead of exhausting the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    try {
        NakamaSessionClaims::identityVarsFromAccessToken(jwt(R"({"vrs":{"x":)" + deep + "}}"));
        ADD_FAILURE();
    } catch (const FormatError& error) {
        EXPECT_STREQ(error.what(), "Invalid JSON text");
    }
    // With 20000 brackets the text stays far below the length refused earlier, so its size is not
    // the reason for the failure.
    const QString envelope = QStringLiteral(R"({"contract_version":1,"app_id":"velmora","token":"t",)"
                                            R"("refresh_token":"r","x":)") +
                             QString::fromStdString(std::string(20000, '[')) + QStringLiteral("}");
    EXPECT_THROW(NakamaSessionEnvelope::decode(envelope), FormatError);
}

// The value counts, not its spelling: 4.1024448e9 is whole and accepted, 1.5 is not. 253402300799
// is the last second of year 9999, and one more is refused, as is -62167219201, the second before
// year 0. The largest 64-bit integers must be refused without wrapping around.
TEST(NakamaSession, ExpiryMustBeAWholeNumberOfSecondsWithinFourDigitYears) {
    const auto restoreWithExp = [](const std::string& exp) {
        return NakamaSession::restore(jwt(R"({"uid":"u","exp":)" + exp + "}"), refreshToken());
    };
    EXPECT_EQ(restoreWithExp("4102444800")->expiresAt(),
              QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC));
    EXPECT_EQ(restoreWithExp("4.1024448e9")->expiresAt(),
              QDateTime::fromSecsSinceEpoch(4102444800, Qt::UTC));
    EXPECT_EQ(restoreWithExp("253402300799")->expiresAt(),
              QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC));
    for (const char* exp : {"1e300", "-1e300", "1.5", "253402300800", "-62167219201",
                            "18446744073709551615", "9223372036854775807", "\"4102444800\"", "null"}) {
        EXPECT_THROW(restoreWithExp(exp), FormatError) << exp;
    }
}

// An absent token means there is no session to restore and gives an empty result. Tokens that are
// present but lack uid or exp are an error.
TEST(NakamaSession, RestoreNeedsBothTokens) {
    EXPECT_FALSE(NakamaSession::restore(QString(), refreshToken()));
    EXPECT_FALSE(NakamaSession::restore(accessToken(), QString()));
    EXPECT_THROW(NakamaSession::restore(jwt(R"({"exp":1})"), refreshToken()), FormatError);
    EXPECT_THROW(NakamaSession::restore(jwt(R"({"uid":"u"})"), refreshToken()), FormatError);
}
