#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace velmora::testing {

// An unsigned JSON Web Token with the given payload; the signature part is
// padded so the whole token has at least `length` characters.
inline QString jwt(const std::string& payload, int length = 0) {
    const QByteArray header = QByteArray("{\"alg\":\"HS256\",\"typ\":\"JWT\"}")
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray body = QByteArray::fromStdString(payload).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QString token = QString::fromLatin1(header + '.' + body + '.') + QStringLiteral("sig");
    if (token.size() < length) {
        token += QString(length - token.size(), QLatin1Char('s'));
    }
    return token;
}

inline QString accessToken(const std::string& vrs = R"({"identity":"guest"})",
                           const std::string& uid = "user-1", int length = 0) {
    std::string payload = R"({"tid":"t1","uid":")" + uid + R"(","exp":4102444800)";
    if (!vrs.empty()) {
        payload += R"(,"vrs":)" + vrs;
    }
    payload += "}";
    return jwt(payload, length);
}

inline QString refreshToken(int length = 0) {
    return jwt(R"({"tid":"t1","uid":"user-1","exp":4105036800})", length);
}

} // namespace velmora::testing
