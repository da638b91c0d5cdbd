/*
 * Reduces whatever an account RPC threw to one AppPlatformRpcFailure. The outcome follows from the
 * numeric code alone; the body can only add a cause, and only one that the table lists for this
 * family and code. An unreadable or unexpected body therefore loses the cause but never changes
 * the outcome.
 */
#include "app/account/app_platform_rpc_error.h"

#include "app/account/nakama_server_error.h"
#include "app/platform/bounded_json.h"

#include <nlohmann/json.hpp>

#include <array>

namespace velmora {
namespace {

constexpr qsizetype kMaxFailureBodyLength = 4096;
// Marks a cause the family does not know; it must stay different from every code a server can
// send.
constexpr int kNoRow = -1;

struct KnownCause {
    const char* cause;
    // Indexed by the value of AppPlatformRpcFamily, so this order and the enum's order must change
    // together.
    std::array<int, 3> codes; // identity, claim, progress
};

constexpr std::array<KnownCause, 13> kKnownCauses{{
    {"idp_unavailable", {14, 14, 14}},
    {"database_unavailable", {14, 14, 14}},
    {"not_configured", {14, 14, 14}},
    {"subject_form_mismatch", {14, 14, 14}},
    {"malformed_request", {3, 3, 3}},
    {"rate_limited", {8, 8, 8}},
    {"internal", {13, 13, 13}},
    {"unauthenticated", {16, 16, 16}},
    {"forbidden", {7, kNoRow, 7}},
    {"identity_rejected", {7, kNoRow, kNoRow}},
    {"identity_conflict", {7, kNoRow, kNoRow}},
    {"claim_refused", {kNoRow, 9, kNoRow}},
    {"schema_unsupported", {kNoRow, kNoRow, 9}},
}};

std::optional<QString> knownCause(AppPlatformRpcFamily family, int code,
                                  const std::optional<QString>& body) {
    // Counts UTF-16 units before conversion and parsing: a body of 4096 is still read, one of 4097
    // is not.
    if (!body || body->size() > kMaxFailureBodyLength) {
        return std::nullopt;
    }
    const QByteArray bytes = body->toUtf8();
    const auto json =
        parseBoundedJson(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    const auto cause = json.find("cause");
    const auto detail = json.find("detail");
    if (cause == json.end() || !cause->is_string() || detail == json.end() || !detail->is_string()) {
        return std::nullopt;
    }
    const std::string text = cause->get<std::string>();
    for (const KnownCause& known : kKnownCauses) {
        // Identity with code 7 and "identity_conflict" matches. Claim with code 7 and "forbidden"
        // does not, as its entry is kNoRow, so that failure is still refused but has no cause.
        if (text == known.cause && known.codes[static_cast<std::size_t>(family)] == code) {
            return QString::fromStdString(text);
        }
    }
    return std::nullopt;
}

} // namespace

AppPlatformRpcFailure classifyAppPlatformFailureBody(AppPlatformRpcFamily family, int code,
                                                     const std::optional<QString>& body) {
    const bool refused = code == 3 || code == 7 || code == 9;
    return AppPlatformRpcFailure(family,
                                 refused ? AppPlatformOutcomeClass::refused
                                         : AppPlatformOutcomeClass::unavailable,
                                 code, knownCause(family, code, body));
}

AppPlatformRpcFailure classifyAppPlatformRpcError(AppPlatformRpcFamily family,
                                                  const std::exception_ptr& failure) {
    try {
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const AppPlatformRpcFailure& classified) {
        // Keeps its own family, even when the caller passed another one.
        return classified;
    } catch (const NakamaServerError& error) {
        return classifyAppPlatformFailureBody(family, error.code(), error.message());
    } catch (...) {
    }
    // Also reached with a null pointer, since nothing is thrown then.
    return AppPlatformRpcFailure(family, AppPlatformOutcomeClass::unavailable, std::nullopt,
                                 std::nullopt);
}

} // namespace velmora
