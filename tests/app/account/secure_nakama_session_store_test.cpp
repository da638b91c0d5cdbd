/*
 * Pins how a game session is kept in secure storage as one JSON text and what happens when that
 * text cannot be taken back. The fixture tests cover writing, reading, clearing and storage
 * failure, and the parameterised suite puts raw envelopes into a fake storage and reads them
 * through the store. An envelope that is refused counts as no session and is removed, while a
 * failing storage raises an exception instead. The store is built without being handed the fake,
 * which each test creates first.
 */
#include "app/account/nakama_session_envelope.h"
#include "app/account/nakama_session_storage_exception.h"
#include "app/account/secure_nakama_session_store.h"
#include "app/platform/errors.h"
#include "fake_secure_storage.h"
#include "support/run_task.h"
#include "test_tokens.h"

#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::accessToken;
using velmora::testing::FakeSecureStorage;
using velmora::testing::jwt;
using velmora::testing::refreshToken;
using velmora::testing::runTask;

namespace {

const QString kKey = SecureNakamaSessionStore::kSessionKey;

// The version goes in unquoted, so 1.0 gives a float and a value with its own quotes gives text.
// What extra holds lands just before the closing brace and has to bring its own leading comma.
QString envelope(const QString& token, const QString& refresh, const QString& extra = {},
                 const QString& version = "1", const QString& appId = "velmora") {
    return QStringLiteral(R"({"contract_version":%1,"app_id":"%2","token":"%3","refresh_token":"%4"%5})")
        .arg(version, appId, token, refresh, extra);
}

class SecureNakamaSessionStoreTest : public ::testing::Test {
protected:
    FakeSecureStorage storage;
    SecureNakamaSessionStore store;
};

} // namespace

TEST_F(SecureNakamaSessionStoreTest, MissingItemReadsAsNone) {
    EXPECT_FALSE(runTask(store.read()));
    // A plain miss costs one read; a delete call here would mean that a missing item was treated
    // as a damaged one.
    EXPECT_EQ(storage.calls, QStringList{"read"});
}

TEST_F(SecureNakamaSessionStoreTest, WriteThenReadGivesTheSession) {
    const auto session = NakamaSession::restore(accessToken(), refreshToken());
    runTask(store.write(*session));
    ASSERT_TRUE(storage.values.value(kKey).isString());
    const auto read = runTask(store.read());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->token(), session->token());
    EXPECT_EQ(read->refreshToken(), session->refreshToken());
    // The envelope has no member for the vars, so they have to come out of the access token again.
    EXPECT_EQ(read->vars(), (NakamaSession::Vars{{"identity", "guest"}}));
}

TEST_F(SecureNakamaSessionStoreTest, InvalidSessionIsNotWritten) {
    const NakamaSession session(accessToken(), QString(), "user-1", {}, {}, {});
    EXPECT_THROW(runTask(store.write(session)), FormatError);
    // The session is checked before the storage is touched, so an item already stored would stay
    // as it was.
    EXPECT_TRUE(storage.calls.isEmpty());
}

TEST_F(SecureNakamaSessionStoreTest, StoreFailuresBecomeStorageExceptions) {
    storage.fail = true;
    const auto session = NakamaSession::restore(accessToken(), refreshToken());
    try {
        runTask(store.read());
        // Without this line a read that returns normally would pass unnoticed; the catch is
        // written out so that the message can be compared.
        ADD_FAILURE() << "read did not fail";
    } catch (const NakamaSessionStorageException& error) {
        EXPECT_STREQ(error.what(), "Encrypted Nakama session storage is unavailable.");
    }
    EXPECT_THROW(runTask(store.write(*session)), NakamaSessionStorageException);
    EXPECT_THROW(runTask(store.clear()), NakamaSessionStorageException);
}

TEST_F(SecureNakamaSessionStoreTest, ClearDeletesTheItem) {
    storage.values.insert(kKey, envelope(accessToken(), refreshToken()));
    runTask(store.clear());
    EXPECT_FALSE(storage.values.contains(kKey));
}

struct StoredCase {
    // Becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores, as googletest demands.
    const char* name;
    QString text;
    // Drives both checks: true means a session comes back and the item stays, false means neither.
    bool accepted;
};

class StoredEnvelopeTest : public ::testing::TestWithParam<StoredCase> {
protected:
    FakeSecureStorage storage;
    SecureNakamaSessionStore store;
};

TEST_P(StoredEnvelopeTest, UndecodableItemsAreDeletedAndReadAsNone) {
    storage.values.insert(kKey, GetParam().text);
    const auto session = runTask(store.read());
    EXPECT_EQ(session.has_value(), GetParam().accepted);
    EXPECT_EQ(storage.values.contains(kKey), GetParam().accepted);
}

const QString kAccess = accessToken();
const QString kRefresh = refreshToken();

// Limits are tried on both sides: a token of 24576 is taken and 24577 refused, a user id of 128 is
// taken and 129 refused. The vars may be absent or lack an identity, but the identity admin is
// refused. The twoParts token is longer than 16 characters, so being too short does not explain
// its refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredEnvelopeTest,
    ::testing::Values(
        StoredCase{"valid", envelope(kAccess, kRefresh), true},
        StoredCase{"fifthMember", envelope(kAccess, kRefresh, R"(,"extra":1)"), false},
        StoredCase{"missingMember",
                   QStringLiteral(R"({"contract_version":1,"app_id":"velmora","token":"%1"})").arg(kAccess),
                   false},
        StoredCase{"version2", envelope(kAccess, kRefresh, {}, "2"), false},
        StoredCase{"versionAsFloat", envelope(kAccess, kRefresh, {}, "1.0"), false},
        StoredCase{"versionAsText", envelope(kAccess, kRefresh, {}, "\"1\""), false},
        StoredCase{"otherAppId", envelope(kAccess, kRefresh, {}, "1", "quilo"), false},
        StoredCase{"token15", envelope(QString(15, 'a'), kRefresh), false},
        StoredCase{"token24576", envelope(accessToken({}, "user-1", 24576), kRefresh), true},
        StoredCase{"token24577", envelope(accessToken({}, "user-1", 24577), kRefresh), false},
        StoredCase{"tokenWithSpace", envelope(kAccess + " x", kRefresh), false},
        StoredCase{"refreshNotText",
                   QStringLiteral(R"({"contract_version":1,"app_id":"velmora","token":"%1","refresh_token":7})")
                       .arg(kAccess),
                   false},
        StoredCase{"emptyUserId", envelope(accessToken({}, ""), kRefresh), false},
        StoredCase{"userId128", envelope(accessToken({}, std::string(128, 'u')), kRefresh), true},
        StoredCase{"userId129", envelope(accessToken({}, std::string(129, 'u')), kRefresh), false},
        StoredCase{"noVrs", envelope(accessToken({}), kRefresh), true},
        StoredCase{"vrsWithoutIdentity", envelope(accessToken(R"({"x":"y"})"), kRefresh), true},
        StoredCase{"identityOther", envelope(accessToken(R"({"identity":"admin"})"), kRefresh), false},
        StoredCase{"vrsNotObject", envelope(accessToken(R"("guest")"), kRefresh), false},
        StoredCase{"twoParts", envelope(QStringLiteral("aaaaaaaaaaaaaaaa.bbbbbbbbbbbbbbbbbbbbbbbbb"), kRefresh),
                   false},
        StoredCase{"fourParts", envelope(kAccess + ".extra", kRefresh), false},
        StoredCase{"notJson", QStringLiteral("{\"contract_version\":1,"), false}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// Stands apart from the table because StoredCase carries a QString and cannot hold a CBOR integer.
TEST(SecureNakamaSessionStoreValue, NonTextItemIsDeleted) {
    FakeSecureStorage storage;
    storage.values.insert(kKey, QCborValue(42));
    SecureNakamaSessionStore store;
    EXPECT_FALSE(runTask(store.read()));
    EXPECT_FALSE(storage.values.contains(kKey));
}
