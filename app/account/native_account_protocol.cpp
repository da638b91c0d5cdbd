/*
 * Checks the replies that account sign-in and deletion depend on, and builds the request value and
 * page address for a deletion. The parsers accept only an exact set of members with the expected
 * types and forms, and otherwise throw a protocol exception with fixed text, so no reply content
 * ends up in a message. The caller supplies the current time against which expiries are judged.
 */
#include "app/account/native_account_protocol.h"

#include "app/account/native_account_protocol_exception.h"
#include "app/platform/bounded_json.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <initializer_list>

namespace velmora {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kAppId[] = "velmora";
// The longest time ahead that a ticket's expiry may lie: with the clock at 12:00:00, 12:01:05 is
// accepted and anything later is refused.
constexpr qint64 kTicketLifetimeSeconds = 65;
constexpr qint64 kClaimLifetimeSeconds = 660;

[[noreturn]] void fail(const char* message) {
    throw NativeAccountProtocolException(QString::fromUtf8(message));
}

bool hasExactKeys(const Json& reply, std::initializer_list<const char*> keys) {
    // Equal counts plus the presence of each listed name rule out extra members. Callers test this
    // first, so their later at() calls find every name.
    if (!reply.is_object() || reply.size() != keys.size()) {
        return false;
    }
    for (const char* key : keys) {
        if (!reply.contains(key)) {
            return false;
        }
    }
    return true;
}

bool textMatches(const Json& value, const QRegularExpression& pattern) {
    return value.is_string() &&
           pattern.match(QString::fromStdString(value.get<std::string>())).hasMatch();
}

// An ISO 8601 date-time later than now and at most `lifetime` seconds ahead.
bool expiryWithin(const Json& value, const QDateTime& now, qint64 lifetime) {
    // The value must already be known to be a string, since get throws a JSON exception for other
    // types. Text that is no date gives an invalid date-time and fails below.
    const QDateTime expiry =
        QDateTime::fromString(QString::fromStdString(value.get<std::string>()), Qt::ISODateWithMs);
    return expiry.isValid() && expiry > now && expiry <= now.addSecs(lifetime);
}

QString lowerTrimmed(const QByteArray& text) {
    return QString::fromLatin1(text).trimmed().toLower();
}

} // namespace

QString parseNakamaTicketResponse(const AccountHttpResponse& response, const QDateTime& now) {
    std::optional<QString> mediaType;
    if (const auto contentType = response.header("content-type")) {
        // Parameters after the semicolon are dropped, so "application/json; charset=utf-8"
        // compares as "application/json".
        mediaType = lowerTrimmed(contentType->left(contentType->indexOf(';') < 0
                                                       ? contentType->size()
                                                       : contentType->indexOf(';')));
    }
    bool noStore = false;
    if (const auto cacheControl = response.header("cache-control")) {
        // The header may list several directives. In "private, No-Store" the second one matches
        // after trimming and lowering.
        for (const QByteArray& directive : cacheControl->split(',')) {
            noStore = noStore || lowerTrimmed(directive) == QLatin1String("no-store");
        }
    }
    // A missing content type leaves the optional empty, which compares unequal, so it fails like a
    // wrong one. All this is settled before the body is parsed.
    if (response.status != 201 || mediaType != QLatin1String("application/json") || !noStore ||
        response.body.size() > kMaxTicketResponseBytes) {
        fail("The account service did not issue a sign-in ticket.");
    }
    const Json reply = parseBoundedJson(
        std::string_view(response.body.constData(), std::size_t(response.body.size())));
    if (reply.is_discarded()) {
        fail("The account service returned an invalid sign-in ticket.");
    }
    static const QRegularExpression ticketPattern(QStringLiteral("^[A-Za-z0-9_-]{24,512}$"));
    // An app_id that is no string simply compares unequal to the text and needs no type test of
    // its own.
    if (!hasExactKeys(reply, {"ticket", "app_id", "expires_at"}) || reply.at("app_id") != kAppId ||
        !textMatches(reply.at("ticket"), ticketPattern) || !reply.at("expires_at").is_string()) {
        fail("The account service returned an invalid sign-in ticket.");
    }
    if (!expiryWithin(reply.at("expires_at"), now, kTicketLifetimeSeconds)) {
        fail("The account service returned an invalid sign-in ticket expiry.");
    }
    return QString::fromStdString(reply.at("ticket").get<std::string>());
}

PreparedGuestClaim parsePreparedGuestClaim(const Json& reply, const QDateTime& now) {
    static const QRegularExpression tokenPattern(QStringLiteral("^[A-Za-z0-9_-]{40,96}$"));
    if (!hasExactKeys(reply, {"claim_token", "expires_at"}) ||
        !textMatches(reply.at("claim_token"), tokenPattern) || !reply.at("expires_at").is_string()) {
        fail("Nakama returned an invalid guest claim preparation.");
    }
    // A claim may expire at most 660 seconds, or 11 minutes, from now; one that has already
    // expired is refused too.
    if (!expiryWithin(reply.at("expires_at"), now, kClaimLifetimeSeconds)) {
        fail("Nakama returned an invalid guest claim expiry.");
    }
    return PreparedGuestClaim{QString::fromStdString(reply.at("claim_token").get<std::string>())};
}

GuestClaimResult parseGuestClaimResult(const Json& reply) {
    static const QRegularExpression hashPattern(QStringLiteral("^[0-9a-f]{64}$"));
    // Comparing with true also refuses a claimed value of another type, such as 1 or "true". A
    // duplicate claim is a valid result and is passed on to the caller.
    if (!hasExactKeys(reply, {"claimed", "duplicate", "merge_result_hash"}) ||
        reply.at("claimed") != true || !reply.at("duplicate").is_boolean() ||
        !textMatches(reply.at("merge_result_hash"), hashPattern)) {
        fail("Nakama returned an invalid guest claim result.");
    }
    return GuestClaimResult{true, reply.at("duplicate").get<bool>(),
                            QString::fromStdString(reply.at("merge_result_hash").get<std::string>())};
}

bool isAccountDeletionCompleted(const Json& reply) {
    // Any other shape means not completed and gives false, not an exception. The type test comes
    // before get, which would throw on a value that is no boolean.
    return reply.is_object() && reply.size() == 1 && reply.contains("deleted") &&
           reply.at("deleted").is_boolean() && reply.at("deleted").get<bool>();
}

QString newAccountDeletionRequest() {
    // Eight words of 32 bits from the system generator make 32 random bytes, which become 43
    // characters of URL-safe Base64 without the padding sign.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()),
                           static_cast<qsizetype>(words.size() * sizeof(quint32)));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl accountDeletionPageFor(const QUrl& deletionPage, const std::optional<QString>& request) {
    QString query = QStringLiteral("app=") + QString::fromLatin1(kAppId);
    if (request) {
        // Encoding keeps characters such as "&" or "=" in the request from starting another
        // parameter.
        query += QStringLiteral("&request=") + QString::fromLatin1(QUrl::toPercentEncoding(*request));
    }
    QUrl page = deletionPage;
    // Replaces any query that the configured page address already had.
    page.setQuery(query, QUrl::StrictMode);
    return page;
}

} // namespace velmora
