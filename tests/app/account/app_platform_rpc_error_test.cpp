/*
 * Checks how a failed RPC is sorted into an AppPlatformRpcFailure with a family, an outcome, a
 * code and a cause. The table feeds codes and reply bodies straight to
 * classifyAppPlatformFailureBody, and the later tests pass whole exceptions to
 * classifyAppPlatformRpcError. The cause is kept only when the body has the right form and fits
 * both the family and the code; the outcome is set even without a readable body.
 */
#include "app/account/app_platform_rpc_error.h"
#include "app/account/nakama_server_error.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The classifier takes an exception_ptr, and this makes one without a throw and catch.
std::exception_ptr serverError(int code, const QString& message) {
    return std::make_exception_ptr(NakamaServerError(code, message));
}

const QString kConflict = QStringLiteral(R"({"cause":"identity_conflict","detail":"linked elsewhere"})");

// A missing body means the server sent none; a missing cause means the body must not be
// recognised.
struct BodyCase {
    const char* name;
    AppPlatformRpcFamily family;
    int code;
    std::optional<QString> body;
    AppPlatformOutcomeClass outcome;
    std::optional<QString> cause;
};

class FailureBodyTest : public ::testing::TestWithParam<BodyCase> {};

} // namespace

TEST_P(FailureBodyTest, OutcomeAndKnownCause) {
    const BodyCase& c = GetParam();
    const AppPlatformRpcFailure failure = classifyAppPlatformFailureBody(c.family, c.code, c.body);
    EXPECT_EQ(failure.family(), c.family);
    EXPECT_EQ(failure.outcome(), c.outcome);
    EXPECT_EQ(failure.code(), c.code);
    EXPECT_EQ(failure.cause(), c.cause);
}

using enum AppPlatformRpcFamily;
using enum AppPlatformOutcomeClass;

// In these rows codes 3, 7 and 9 give refused, and 14 and 16 give unavailable, whatever the body
// says. The conflict body names its cause for identity with code 7, but not with code 9 or for
// claim. The tooLong body is valid JSON of 4137 characters, 39 before the filler, 4096 of filler
// and 2 after, so its size alone costs it the cause.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureBodyTest,
    ::testing::Values(
        BodyCase{"conflict7", identity, 7, kConflict, refused, QString("identity_conflict")},
        BodyCase{"conflictWrongCode", identity, 9, kConflict, refused, std::nullopt},
        BodyCase{"conflictOtherFamily", claim, 7, kConflict, refused, std::nullopt},
        BodyCase{"noDetail", identity, 7, QString(R"({"cause":"identity_conflict"})"), refused, std::nullopt},
        BodyCase{"detailNotText", identity, 7, QString(R"({"cause":"identity_conflict","detail":1})"), refused,
                 std::nullopt},
        BodyCase{"tooLong", identity, 7,
                 QString(R"({"cause":"identity_conflict","detail":")") + QString(4096, 'd') + "\"}", refused,
                 std::nullopt},
        BodyCase{"notJson", identity, 7, QString("permission denied"), refused, std::nullopt},
        BodyCase{"noBody", identity, 3, std::nullopt, refused, std::nullopt},
        BodyCase{"idpUnavailable", identity, 14, QString(R"({"cause":"idp_unavailable","detail":""})"),
                 unavailable, QString("idp_unavailable")},
        BodyCase{"unknownCause", identity, 14, QString(R"({"cause":"weather","detail":""})"), unavailable,
                 std::nullopt},
        BodyCase{"claimRefused", claim, 9, QString(R"({"cause":"claim_refused","detail":"x"})"), refused,
                 QString("claim_refused")},
        BodyCase{"unauthenticated", progress, 16, QString(R"({"cause":"unauthenticated","detail":"x"})"),
                 unavailable, QString("unauthenticated")}),
    [](const ::testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

TEST(ClassifyAppPlatformRpcError, KindsOfFailure) {
    const AppPlatformRpcFailure fromServer = classifyAppPlatformRpcError(identity, serverError(7, kConflict));
    EXPECT_EQ(fromServer.toString(), "AppPlatformRpcFailure(identity, refused, code: 7, cause: identity_conflict)");

    // A failure that is already classified passes through unchanged: its family stays claim
    // although the call names identity.
    const AppPlatformRpcFailure kept(claim, refused, 9, QString("claim_refused"));
    const AppPlatformRpcFailure passed = classifyAppPlatformRpcError(identity, std::make_exception_ptr(kept));
    EXPECT_EQ(passed.family(), claim);
    EXPECT_EQ(passed.toString(), kept.toString());

    // An exception of an unrelated type counts as unavailable with no code, which the text form
    // shows as null.
    const AppPlatformRpcFailure timeout =
        classifyAppPlatformRpcError(identity, std::make_exception_ptr(std::runtime_error("deadline")));
    EXPECT_EQ(timeout.outcome(), unavailable);
    EXPECT_FALSE(timeout.code());
    EXPECT_EQ(timeout.toString(), "AppPlatformRpcFailure(identity, unavailable, code: null, cause: unknown)");
    EXPECT_STREQ(timeout.what(), "AppPlatformRpcFailure(identity, unavailable, code: null, cause: unknown)");
}

TEST(ClassifyAppPlatformRpcError, TextForms) {
    EXPECT_EQ(toString(progress), "AppPlatformRpcFamily.progress");
    EXPECT_EQ(toString(refused), "AppPlatformOutcomeClass.refused");
}
