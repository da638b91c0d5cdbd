// The stored session envelope; a decoded one encodes and decodes to itself.
#include "app/account/nakama_session_envelope.h"
#include "app/platform/errors.h"
#include "fuzz_support.h"

using namespace velmora;

// Decodes the input, encodes the session and decodes that again; user id, expiry time and vars
// must come out equal. Text that is no envelope may be refused with FormatError, which counts as a
// pass.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const NakamaSession session = NakamaSessionEnvelope::decode(fuzz::text(data, size));
        const NakamaSession again =
            NakamaSessionEnvelope::decode(NakamaSessionEnvelope::encode(session));
        fuzz::require(again.userId() == session.userId() &&
                      again.expiresAt() == session.expiresAt() && again.vars() == session.vars());
    } catch (const FormatError&) {
    }
    return 0;
}
