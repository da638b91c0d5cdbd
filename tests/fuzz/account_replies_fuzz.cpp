// Replies of the account service and the game server's RPC failure bodies.
#include "app/account/app_platform_rpc_error.h"
#include "app/account/native_account_protocol.h"
#include "app/account/native_account_protocol_exception.h"
#include "app/platform/bounded_json.h"
#include "fuzz_support.h"

#include <QDateTime>

using namespace velmora;

// Feeds the same bytes to each parser in turn. NativeAccountProtocolException is the accepted way
// to reject bad input, so it is caught around each parser separately and the next one still runs.
// Any other exception leaves the function and ends the run as a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    // A fixed time keeps the result dependent on the input alone, so a finding can be replayed.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);

    AccountHttpResponse response;
    // Status and headers stay constant, so the input varies just the body.
    response.status = 201;
    response.headers = {{"Content-Type", "application/json; charset=utf-8"},
                        {"Cache-Control", "no-store"}};
    response.body = body;
    try {
        (void)parseNakamaTicketResponse(response, now);
    } catch (const NativeAccountProtocolException&) {
    }

    // Stands outside the try blocks, so an exception from this parser would end the run.
    const nlohmann::ordered_json reply =
        parseBoundedJson(std::string_view(body.constData(), std::size_t(body.size())));
    try {
        (void)parsePreparedGuestClaim(reply, now);
    } catch (const NativeAccountProtocolException&) {
    }
    try {
        (void)parseGuestClaimResult(reply);
    } catch (const NativeAccountProtocolException&) {
    }
    (void)isAccountDeletionCompleted(reply);

    const std::optional<QString> text = QString::fromUtf8(body);
    for (const auto family : {AppPlatformRpcFamily::identity, AppPlatformRpcFamily::claim,
                              AppPlatformRpcFamily::progress}) {
        // Three families with four codes give 12 classifications of each input.
        for (const int code : {3, 7, 9, 14}) {
            (void)classifyAppPlatformFailureBody(family, code, text);
        }
    }
    return 0;
}
