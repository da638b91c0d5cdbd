// Token payloads: the input is the payload JSON of an access and a refresh
// token, or (first byte odd) a whole token text.
#include "app/account/jwt_payload.h"
#include "app/account/nakama_session.h"
#include "app/account/nakama_session_claims.h"
#include "app/platform/errors.h"
#include "fuzz_support.h"

using namespace velmora;

// Makes one token text from the input and hands it to the payload decoder and to session restore,
// there as both access and refresh token. FormatError is an accepted refusal; a restored session
// must have a valid expiry time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    QString token;
    if ((data[0] & 1) != 0) {
        token = fuzz::text(data + 1, size - 1);
    } else {
        // These bytes become the middle of three dot-separated parts, in unpadded base64url, so
        // the fuzzer mutates the JSON itself and not its encoding.
        const QByteArray payload(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
        token = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
                QString::fromLatin1(payload.toBase64(QByteArray::Base64UrlEncoding |
                                                     QByteArray::OmitTrailingEquals)) +
                QStringLiteral(".sig");
    }
    try {
        (void)decodeJwtPayload(token);
    } catch (const FormatError&) {
    }
    // A try block of its own, so that a refusal by the decoder above does not end the run early.
    try {
        if (const auto session = NakamaSession::restore(token, token)) {
            fuzz::require(session->expiresAt().isValid());
            (void)NakamaSessionClaims::restoreIdentityVars(*session);
        }
    } catch (const FormatError&) {
    }
    return 0;
}
