/*
 * Checks how replies from the account service and from Nakama are turned into values or refused,
 * and how the account deletion address and request ids are built. The tests start from a good
 * reply, change a part of it and mostly compare the exact error text, so a refusal for the wrong
 * reason fails too. Ticket and claim parsing take the current time as an argument, which lets
 * expiry limits be tested to the second against one fixed clock.
 */
#include "app/account/native_account_protocol.h"
#include "app/account/native_account_protocol_exception.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace velmora;
using Json = nlohmann::ordered_json;

namespace {

// Handed to the parsers as the current time, so a limit such as 65 s against 66 s does not depend
// on how long the test runs.
const QDateTime kNow = QDateTime(QDate(2026, 12, 18), QTime(20, 0, 0), Qt::UTC);
const QString kTicket = QString(32, QLatin1Char('T'));

// Whole seconds in UTC: isoAfter(65) gives 2026-12-18T20:01:05Z.
std::string isoAfter(qint64 seconds) {
    return kNow.addSecs(seconds).toString(Qt::ISODate).toStdString();
}

Json ticketBody(qint64 expiresIn = 30) {
    return Json{{"ticket", kTicket.toStdString()}, {"app_id", "velmora"}, {"expires_at", isoAfter(expiresIn)}};
}

// The default body is built anew on each call, so a test may change the returned response without
// affecting the next one.
AccountHttpResponse ticketResponse(const Json& body = ticketBody()) {
    AccountHttpResponse response;
    response.status = 201;
    response.headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}};
    response.body = QByteArray::fromStdString(body.dump());
    return response;
}

// Turns a parse into a comparable string: empty when the ticket was accepted, otherwise the error
// text. The check inside also fails the test if parsing succeeds with a different ticket. Other
// exception types are not caught here.
std::string ticketFailure(const AccountHttpResponse& response) {
    try {
        EXPECT_EQ(parseNakamaTicketResponse(response, kNow), kTicket);
    } catch (const NativeAccountProtocolException& error) {
        return error.what();
    }
    return {};
}

// The three texts tell the stages apart: status, headers and size give the first, the shape of the
// body the second, and the expiry time the third.
const std::string kNotIssued = "The account service did not issue a sign-in ticket.";
const std::string kInvalid = "The account service returned an invalid sign-in ticket.";
const std::string kExpiry = "The account service returned an invalid sign-in ticket expiry.";

} // namespace

TEST(NakamaTicketResponse, HeadAndContractChecks) {
    EXPECT_EQ(ticketFailure(ticketResponse()), "");

    // Replaces the whole header list, so a header left out by the caller is really absent.
    const auto withHeaders = [](QList<QPair<QByteArray, QByteArray>> headers) {
        AccountHttpResponse response = ticketResponse();
        response.headers = std::move(headers);
        return response;
    };
    // Header names and the media type match in any letter case, the charset parameter is ignored,
    // and no-store is found among other comma-separated directives despite the stray spaces.
    EXPECT_EQ(ticketFailure(withHeaders({{"content-type", "Application/JSON; charset=utf-8"},
                                         {"cache-control", "private, No-Store , max-age=0"}})),
              "");
    EXPECT_EQ(ticketFailure(withHeaders({{"content-type", "text/json"}, {"cache-control", "no-store"}})),
              kNotIssued);
    EXPECT_EQ(ticketFailure(withHeaders({{"content-type", "application/json"}, {"cache-control", "private"}})),
              kNotIssued);
    EXPECT_EQ(ticketFailure(withHeaders({{"cache-control", "no-store"}})), kNotIssued);
    EXPECT_EQ(ticketFailure(withHeaders({{"content-type", "application/json"}})), kNotIssued);

    // The body is still a good ticket here, so the status alone causes the refusal; even 200 is
    // not accepted in place of 201.
    for (int status : {200, 302}) {
        AccountHttpResponse response = ticketResponse();
        response.status = status;
        EXPECT_EQ(ticketFailure(response), kNotIssued) << status;
    }
    AccountHttpResponse oversized = ticketResponse();
    // Trailing spaces are legal JSON, so the padding changes the size and nothing else. 8192 bytes
    // is the largest body accepted and 8193 is refused.
    oversized.body.append(QByteArray(8193 - oversized.body.size(), ' '));
    EXPECT_EQ(ticketFailure(oversized), kNotIssued);
    AccountHttpResponse largest = ticketResponse();
    largest.body.append(QByteArray(8192 - largest.body.size(), ' '));
    EXPECT_EQ(ticketFailure(largest), "");
}

TEST(NakamaTicketResponse, BodyContract) {
    AccountHttpResponse notJson = ticketResponse();
    notJson.body = "{ticket";
    EXPECT_EQ(ticketFailure(notJson), kInvalid);

    // Each of these bodies departs from the contract in one way. An additional key is refused even
    // though the required ones are intact.
    Json extra = ticketBody();
    extra["scope"] = "all";
    Json otherApp = ticketBody();
    otherApp["app_id"] = "quilo";
    Json shortTicket = ticketBody();
    shortTicket["ticket"] = std::string(23, 'T');
    Json badCharacter = ticketBody();
    // The plus sign belongs to plain Base64 but not to its URL-safe alphabet.
    badCharacter["ticket"] = std::string(30, 'T') + "+";
    Json numericExpiry = ticketBody();
    numericExpiry["expires_at"] = 1234;
    // The empty array is valid JSON, which shows that parsing alone is not enough: the top level
    // has to be an object.
    for (const Json& body : {extra, otherApp, shortTicket, badCharacter, numericExpiry, Json::array()}) {
        EXPECT_EQ(ticketFailure(ticketResponse(body)), kInvalid) << body.dump();
    }
}

TEST(NakamaTicketResponse, ExpiryWindow) {
    // The expiry must lie after the current time and at most 65 s ahead, so 65 passes while 66, 0
    // and -5 fail.
    EXPECT_EQ(ticketFailure(ticketResponse(ticketBody(65))), "");
    EXPECT_EQ(ticketFailure(ticketResponse(ticketBody(66))), kExpiry);
    EXPECT_EQ(ticketFailure(ticketResponse(ticketBody(0))), kExpiry);
    EXPECT_EQ(ticketFailure(ticketResponse(ticketBody(-5))), kExpiry);
    Json unparsable = ticketBody();
    // Text of the wrong form counts as a bad expiry, whereas a number in the same field, tested
    // above, counts as a bad body.
    unparsable["expires_at"] = "soon";
    EXPECT_EQ(ticketFailure(ticketResponse(unparsable)), kExpiry);
    Json offset = ticketBody();
    // The same instant written as 21:00:30+01:00 instead of 20:00:30Z. It passes because instants
    // are compared, not clock digits.
    offset["expires_at"] = kNow.addSecs(30).toOffsetFromUtc(3600).toString(Qt::ISODate).toStdString();
    EXPECT_EQ(ticketFailure(ticketResponse(offset)), "");
}

TEST(GuestClaimReplies, Preparation) {
    const std::string token(40, 'c');
    // Returns the error text, or an empty string when the reply is accepted, so a wrongly accepted
    // reply shows up as a mismatch.
    const auto failure = [](const Json& reply) -> std::string {
        try {
            parsePreparedGuestClaim(reply, kNow);
        } catch (const NativeAccountProtocolException& error) {
            return error.what();
        }
        return {};
    };
    // Both limits at once: 40 characters is accepted while 39 is refused below, and 660 s is
    // accepted while 661 s is refused.
    EXPECT_EQ(parsePreparedGuestClaim(Json{{"claim_token", token}, {"expires_at", isoAfter(660)}}, kNow)
                  .claimToken.toStdString(),
              token);
    const std::string invalid = "Nakama returned an invalid guest claim preparation.";
    EXPECT_EQ(failure(Json{{"claim_token", std::string(39, 'c')}, {"expires_at", isoAfter(60)}}), invalid);
    EXPECT_EQ(failure(Json{{"claim_token", std::string(97, 'c')}, {"expires_at", isoAfter(60)}}), invalid);
    EXPECT_EQ(failure(Json{{"claim_token", token}, {"expires_at", isoAfter(60)}, {"x", 1}}), invalid);
    EXPECT_EQ(failure(Json{{"claim_token", token}}), invalid);
    EXPECT_EQ(failure(Json{{"claim_token", token}, {"expires_at", isoAfter(661)}}),
              "Nakama returned an invalid guest claim expiry.");
    EXPECT_EQ(failure(Json{{"claim_token", token}, {"expires_at", isoAfter(-1)}}),
              "Nakama returned an invalid guest claim expiry.");
}

TEST(GuestClaimReplies, Result) {
    const std::string hash(64, 'a');
    // A claim reported as a duplicate still counts as a success and keeps its hash.
    const GuestClaimResult result =
        parseGuestClaimResult(Json{{"claimed", true}, {"duplicate", true}, {"merge_result_hash", hash}});
    EXPECT_TRUE(result.claimed);
    EXPECT_TRUE(result.duplicate);
    EXPECT_EQ(result.mergeResultHash.toStdString(), hash);

    // One defect per reply. A claim that did not happen throws instead of coming back as a false
    // result, 1 and "false" are not converted to booleans, and the hash must be 64 lower-case
    // characters.
    for (const Json& reply : {
             Json{{"claimed", false}, {"duplicate", false}, {"merge_result_hash", hash}},
             Json{{"claimed", 1}, {"duplicate", false}, {"merge_result_hash", hash}},
             Json{{"claimed", true}, {"duplicate", "false"}, {"merge_result_hash", hash}},
             Json{{"claimed", true}, {"duplicate", false}, {"merge_result_hash", std::string(64, 'A')}},
             Json{{"claimed", true}, {"duplicate", false}, {"merge_result_hash", std::string(63, 'a')}},
             Json{{"claimed", true}, {"duplicate", false}},
         }) {
        EXPECT_THROW(parseGuestClaimResult(reply), NativeAccountProtocolException) << reply.dump();
    }
}

TEST(AccountDeletion, CompletionReply) {
    // Completion needs an object whose single key holds the boolean true. Other shapes give false
    // rather than an exception.
    EXPECT_TRUE(isAccountDeletionCompleted(Json{{"deleted", true}}));
    EXPECT_FALSE(isAccountDeletionCompleted(Json{{"deleted", false}}));
    EXPECT_FALSE(isAccountDeletionCompleted(Json{{"deleted", "true"}}));
    EXPECT_FALSE(isAccountDeletionCompleted(Json{{"deleted", true}, {"at", 1}}));
    EXPECT_FALSE(isAccountDeletionCompleted(Json::array({true})));
    EXPECT_FALSE(isAccountDeletionCompleted(Json::object()));
}

TEST(AccountDeletion, PageAddress) {
    const QUrl page(QStringLiteral("https://id.example.test/account/delete?old=1"));
    // The query already on the page address is replaced, not extended: old=1 is gone.
    EXPECT_EQ(accountDeletionPageFor(page).toString(),
              "https://id.example.test/account/delete?app=velmora");
    EXPECT_EQ(accountDeletionPageFor(page, QStringLiteral("abc_DEF-123")).toString(),
              "https://id.example.test/account/delete?app=velmora&request=abc_DEF-123");
    // Unescaped, the ampersand would end the value at "a" and start a further item. The count of
    // two, app and request, shows that it was escaped.
    const QUrl odd = accountDeletionPageFor(page, QStringLiteral("a&b=c d+"));
    EXPECT_EQ(QUrlQuery(odd).queryItemValue("request", QUrl::FullyDecoded), "a&b=c d+");
    EXPECT_EQ(QUrlQuery(odd).queryItems().size(), 2);
}

TEST(AccountDeletion, RequestIdsAreFreshBase64Url) {
    // 32 bytes are 256 bits, and at 6 bits per character that takes 43 characters without padding.
    static const QRegularExpression pattern("^[A-Za-z0-9_-]{43}$");
    QSet<QString> seen;
    for (int i = 0; i < 64; ++i) {
        const QString id = newAccountDeletionRequest();
        EXPECT_TRUE(pattern.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    // The set drops duplicates, so a size of 64 means that no id was repeated.
    EXPECT_EQ(seen.size(), 64);
}
