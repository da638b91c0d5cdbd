/*
 * Checks that a session yields a revocation identity when its two tokens name the same user and
 * tid, and that the identity's keys are hex SHA-256 hashes of compact JSON arrays. One test
 * compares both keys with hashes worked out in place, then runs a table of sessions that must give
 * nothing. It ends on the accepted side of the token size limit.
 */
#include "app/account/revocation_identity.h"
#include "test_tokens.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::jwt;

namespace {

NakamaSession sessionOf(const QString& token, const QString& refresh,
                        const QString& userId = "u1") {
    return NakamaSession(token, refresh, userId, {}, {}, {});
}

} // namespace

TEST(RevocationIdentity, NeedsBothTokensOfOneUserAndOneLineage) {
    // Both exp values lie in 1970, so tokens long expired still have to yield an identity.
    const QString access = jwt(R"({"uid":"u1","tid":"t1","exp":1})");
    const QString refresh = jwt(R"({"uid":"u1","tid":"t1","exp":2})");
    const std::optional<RevocationIdentity> identity =
        RevocationIdentity::of(sessionOf(access, refresh));
    ASSERT_TRUE(identity);
    EXPECT_EQ(
        identity->userKey,
        QCryptographicHash::hash(R"(["nakama-user","u1"])", QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(identity->lineageKey, QCryptographicHash::hash(R"(["nakama-lineage","u1","t1"])",
                                                             QCryptographicHash::Sha256)
                                        .toHex());

    struct Case {
        const char* name;
        QString access;
        QString refresh;
        QString userId;
    };
    // The empty and the 129-character tid stand in both tokens alike, so those rows fail for the
    // tid itself and not for a mismatch.
    const Case none[] = {
        {"other tid", access, jwt(R"({"uid":"u1","tid":"t2"})"), "u1"},
        {"other user", access, refresh, "u2"},
        {"no tid", jwt(R"({"uid":"u1"})"), refresh, "u1"},
        {"empty tid", jwt(R"({"uid":"u1","tid":""})"), jwt(R"({"uid":"u1","tid":""})"), "u1"},
        {"tid of 129", jwt(R"({"uid":"u1","tid":")" + std::string(129, 't') + R"("})"),
         jwt(R"({"uid":"u1","tid":")" + std::string(129, 't') + R"("})"), "u1"},
        {"token over 32768", jwt(R"({"uid":"u1","tid":"t1"})", 32769), refresh, "u1"},
        {"two parts", "a.b", refresh, "u1"},
        {"not JSON", "a.bm90IGpzb24.c", refresh, "u1"},
        {"nested too deep", jwt(std::string(64, '[') + std::string(64, ']')), refresh, "u1"},
    };
    for (const Case& c : none) {
        EXPECT_FALSE(RevocationIdentity::of(sessionOf(c.access, c.refresh, c.userId))) << c.name;
    }
    // Same claims as the 32769 row in the table but one character shorter, so the limit is
    // inclusive at 32768.
    EXPECT_TRUE(
        RevocationIdentity::of(sessionOf(jwt(R"({"uid":"u1","tid":"t1"})", 32768), refresh)));
}
