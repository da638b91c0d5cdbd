/*
 * Gives the RPC families and outcomes their printed names and builds the text of
 * AppPlatformRpcFailure from them. The exception's what() and its toString() both come from
 * describe, so they read the same.
 */
#include "app/account/app_platform_rpc_failure.h"

namespace velmora {

QString memberName(AppPlatformRpcFamily family) {
    switch (family) {
    case AppPlatformRpcFamily::identity:
        return QStringLiteral("identity");
    case AppPlatformRpcFamily::claim:
        return QStringLiteral("claim");
    case AppPlatformRpcFamily::progress:
        return QStringLiteral("progress");
    }
    // Reached only by a value outside the enumerators, which prints as an empty name.
    return {};
}

QString toString(AppPlatformRpcFamily family) {
    return QStringLiteral("AppPlatformRpcFamily.") + memberName(family);
}

QString memberName(AppPlatformOutcomeClass outcome) {
    return outcome == AppPlatformOutcomeClass::refused ? QStringLiteral("refused")
                                                       : QStringLiteral("unavailable");
}

QString toString(AppPlatformOutcomeClass outcome) {
    return QStringLiteral("AppPlatformOutcomeClass.") + memberName(outcome);
}

namespace {

QString describe(AppPlatformRpcFamily family, AppPlatformOutcomeClass outcome,
                 const std::optional<int>& code, const std::optional<QString>& cause) {
    // One arg call fills all four places in a single pass, so a percent sign in the cause is not
    // taken for a placeholder. Without code and cause the text ends in "code: null, cause:
    // unknown".
    return QStringLiteral("AppPlatformRpcFailure(%1, %2, code: %3, cause: %4)")
        .arg(memberName(family), memberName(outcome),
             code ? QString::number(*code) : QStringLiteral("null"),
             cause.value_or(QStringLiteral("unknown")));
}

} // namespace

// The base class is initialised first, so describe reads the cause before it is moved into the
// member.
AppPlatformRpcFailure::AppPlatformRpcFailure(AppPlatformRpcFamily family,
                                             AppPlatformOutcomeClass outcome,
                                             std::optional<int> code, std::optional<QString> cause)
    : std::runtime_error(describe(family, outcome, code, cause).toStdString()), _family(family), _outcome(outcome),
      _code(code), _cause(std::move(cause)) {}

QString AppPlatformRpcFailure::toString() const {
    return describe(_family, _outcome, _code, _cause);
}

} // namespace velmora
