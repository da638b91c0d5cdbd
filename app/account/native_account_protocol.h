#pragma once

#include "app/account/account_http_response.h"
#include "app/account/guest_claim_result.h"
#include "app/account/prepared_guest_claim.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// Strict readers of the identity service's and the account RPCs' replies: a
// reply holds exactly the expected keys in the expected forms, else
// NativeAccountProtocolException with a fixed message.

inline constexpr qsizetype kMaxTicketResponseBytes = 8192;

// The sign-in ticket of a 201 JSON reply that forbids caching.
QString parseNakamaTicketResponse(const AccountHttpResponse& response,
                                  const QDateTime& now = QDateTime::currentDateTimeUtc());

PreparedGuestClaim parsePreparedGuestClaim(const nlohmann::ordered_json& reply,
                                           const QDateTime& now = QDateTime::currentDateTimeUtc());

GuestClaimResult parseGuestClaimResult(const nlohmann::ordered_json& reply);

// True only for exactly {"deleted": true}.
bool isAccountDeletionCompleted(const nlohmann::ordered_json& reply);

// 32 secure random bytes as unpadded base64url (43 characters); also the
// guest claim's idempotency key.
QString newAccountDeletionRequest();

// The deletion page with its query replaced by app=velmora and, when given,
// request=<id>.
QUrl accountDeletionPageFor(const QUrl& deletionPage,
                            const std::optional<QString>& request = std::nullopt);

} // namespace velmora
