/*
 * Feeds a table of origins and server keys to NakamaEndpoint::parse and checks either the parsed
 * parts or the text of the FormatError. The message in a row picks the branch: an empty one means
 * the parse must succeed, any other must be the exact text thrown. The test body is shared, so a
 * further rule needs just another row.
 */
#include "app/account/nakama_endpoint.h"
#include "app/platform/errors.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct EndpointCase {
    const char* name;
    QString origin;
    QString key;
    std::string message; // empty: accepted
    // Compared for accepted rows; an https origin without a port must give 443.
    int port = 0;
};

class NakamaEndpointTest : public ::testing::TestWithParam<EndpointCase> {};

// The parser accepts this key as it stands, so rows about the origin fail because of the origin.
const QString kKey = QString(64, QLatin1Char('a'));

} // namespace

TEST_P(NakamaEndpointTest, ParsesOrFailsWithItsMessage) {
    const EndpointCase& c = GetParam();
    try {
        const NakamaEndpoint endpoint = NakamaEndpoint::parse(c.origin, c.key);
        // Reached when nothing was thrown, so a row that expects a message fails here.
        EXPECT_EQ(c.message, "") << "accepted";
        EXPECT_EQ(endpoint.host(), "game.example.test");
        EXPECT_EQ(endpoint.port(), c.port);
        EXPECT_TRUE(endpoint.ssl());
        EXPECT_EQ(endpoint.serverKey(), c.key);
    } catch (const FormatError& error) {
        EXPECT_EQ(error.what(), c.message);
    }
}

// The row name becomes the suffix of the test name, so gtest needs it unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NakamaEndpointTest,
    ::testing::Values(
        EndpointCase{"httpsDefaultPort", "https://game.example.test", kKey, "", 443},
        EndpointCase{"explicitPortAndSlash", "https://game.example.test:7350/", kKey, "", 7350},
        EndpointCase{"otherPath", "https://game.example.test/v2", kKey, "Invalid Nakama endpoint"},
        EndpointCase{"query", "https://game.example.test/?a=1", kKey, "Invalid Nakama endpoint"},
        EndpointCase{"userInfo", "https://u:p@game.example.test", kKey, "Invalid Nakama endpoint"},
        EndpointCase{"empty", "", kKey, "Invalid Nakama endpoint"},
        EndpointCase{"noHost", "https:///", kKey, "Invalid Nakama endpoint"},
        EndpointCase{"websocket", "wss://game.example.test", kKey, "Nakama endpoint must use HTTP(S)"},
        EndpointCase{"plainHttp", "http://game.example.test:7350", kKey,
                     "Release Nakama endpoint must use HTTPS"},
        EndpointCase{"keyLineFeed", "https://game.example.test", kKey + "\n",
                     "Invalid Nakama client server key"},
        EndpointCase{"keyCarriageReturn", "https://game.example.test", "ab\rcd",
                     "Invalid Nakama client server key"}),
    [](const ::testing::TestParamInfo<EndpointCase>& info) { return std::string(info.param.name); });
