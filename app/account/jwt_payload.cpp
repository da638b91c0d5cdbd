/*
 * Reads the middle part of a JSON Web Token by turning it from base64url into bytes, checking
 * those as UTF-8 and parsing them as JSON; the first step that fails throws a FormatError.
 */
#include "app/account/jwt_payload.h"

#include "app/platform/bounded_json.h"
#include "app/platform/errors.h"

#include <QStringDecoder>
#include <QStringList>

namespace velmora {

QByteArray decodeBase64Url(const QByteArray& text) {
    QByteArray padded = text;
    // Four characters carry three bytes, so a remainder of 1 cannot occur, while "QQ" becomes
    // "QQ==" and "QUI" becomes "QUI=".
    switch (padded.size() % 4) {
    case 1:
        throw FormatError("Invalid base64url text");
    case 2:
        padded.append("==");
        break;
    case 3:
        padded.append('=');
        break;
    default:
        break;
    }
    auto result = QByteArray::fromBase64Encoding(
        padded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        throw FormatError("Invalid base64url text");
    }
    return *result;
}

nlohmann::ordered_json decodeJwtPayload(const QString& token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3) {
        throw FormatError("Invalid JSON Web Token");
    }
    const QByteArray encoded = parts.at(1).toUtf8();
    // Only ASCII text has as many UTF-8 bytes as UTF-16 units, so unequal sizes mean characters
    // outside base64url.
    if (encoded.size() != parts.at(1).size()) {
        throw FormatError("Invalid base64url text");
    }
    const QByteArray bytes = decodeBase64Url(encoded);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoded text serves only to set hasError(); the JSON parser reads the bytes themselves.
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        throw FormatError("Invalid UTF-8 text");
    }
    nlohmann::ordered_json payload =
        parseBoundedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (payload.is_discarded()) {
        throw FormatError("Invalid JSON text");
    }
    return payload;
}

} // namespace velmora
