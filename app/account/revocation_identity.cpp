/*
 * Derives stable digests that identify a session's user and token lineage without holding the
 * tokens. Both tokens are decoded separately, and a lineage key is made only when their claims
 * agree with the session and with each other. The user key needs no token, so it can be computed
 * from a user id alone.
 */
#include "app/account/revocation_identity.h"

#include "app/account/jwt_payload.h"
#include "app/platform/bounded_json.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QStringList>

namespace velmora {
namespace {

constexpr qsizetype kMaxTokenLength = 32768;
constexpr qsizetype kMaxTidLength = 128;

// Hashing the JSON form keeps field boundaries: ["ab","c"] and ["a","bc"] give different digests.
// The label in front separates user keys from lineage keys. Changing a label, the field order or
// the serialisation changes the digests, so earlier ones would no longer match.
QString digestOf(const nlohmann::ordered_json& array) {
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(array.dump()),
                                                        QCryptographicHash::Sha256)
                                   .toHex());
}

// Returns the lineage id from the token's middle part, or none as soon as a check fails. The size
// limit comes before the splitting and decoding, so an oversized token costs no further work.
std::optional<QString> tidOf(const QString& token, const QString& userId) {
    if (token.isEmpty() || token.size() > kMaxTokenLength) {
        return std::nullopt;
    }
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    QByteArray bytes;
    try {
        bytes = decodeBase64Url(parts.at(1).toLatin1());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The text is not used later, but converting the result to QString is what runs the decoder;
    // hasError tells nothing before that.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        return std::nullopt;
    }
    const nlohmann::ordered_json claims =
        parseBoundedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                         TooDeepJson::rejectDocument, kMaxReceivedJsonDepth);
    if (!claims.is_object()) {
        return std::nullopt;
    }
    const auto uid = claims.find("uid");
    const auto tid = claims.find("tid");
    // A token whose uid names another user yields none, so its lineage is not recorded under this
    // session's user.
    if (uid == claims.end() || !uid->is_string() ||
        QString::fromStdString(uid->get<std::string>()) != userId || tid == claims.end() ||
        !tid->is_string()) {
        return std::nullopt;
    }
    const QString value = QString::fromStdString(tid->get<std::string>());
    if (value.isEmpty() || value.size() > kMaxTidLength) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QString RevocationIdentity::userKeyOf(const QString& userId) {
    return digestOf(nlohmann::ordered_json::array({"nakama-user", userId.toStdString()}));
}

std::optional<RevocationIdentity> RevocationIdentity::of(const NakamaSession& session) {
    const std::optional<QString> accessTid = tidOf(session.token(), session.userId());
    const std::optional<QString> refreshTid = tidOf(session.refreshToken(), session.userId());
    if (!accessTid || !refreshTid || *accessTid != *refreshTid) {
        return std::nullopt;
    }
    return RevocationIdentity{
        userKeyOf(session.userId()),
        digestOf(nlohmann::ordered_json::array(
            {"nakama-lineage", session.userId().toStdString(), accessTid->toStdString()}))};
}

} // namespace velmora
