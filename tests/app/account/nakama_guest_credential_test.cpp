/*
 * Checks which value a guest credential yields and what it leaves in the preferences. A
 * well-formed stored credential wins; with none stored the device id is returned, and a malformed
 * credential or device id leads to a new UUID saved under the credential key. The tests seed the
 * fake preferences, build a fresh credential object, run its tasks to completion and then compare
 * the result with the stored values. Seeding has to come before the first get(), since that call
 * settles the value.
 */
#include "app/account/nakama_guest_credential.h"
#include "app/platform/errors.h"
#include "app/services/device_id_service.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace velmora;
using velmora::testing::FakePreferences;
using velmora::testing::runTask;

namespace {

const QString kKey = NakamaGuestCredential::kCredentialKey;

class NakamaGuestCredentialTest : public ::testing::Test {
protected:
    // A new object per call acts like an app start: it holds no value from an earlier get(). The
    // lambda captures the fixture, whose device id service must outlive the object.
    NakamaGuestCredential credential() {
        return NakamaGuestCredential([this]() { return _deviceId.get(); }, &makeUuid4);
    }

    FakePreferences preferences;
    DeviceIdService _deviceId;
};

// Demands lower case, version digit 4 and a variant digit of 8, 9, a or b. In
// 0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a the third group starts with 4 and the fourth with 8, so it
// matches.
bool isUuid4(const QString& text) {
    static const QRegularExpression pattern(
        "^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    return pattern.match(text).hasMatch();
}

} // namespace

TEST_F(NakamaGuestCredentialTest, WithoutStoredCredentialTheDeviceIdStandsInUnwritten) {
    NakamaGuestCredential guest = credential();
    const QString value = runTask(guest.get());
    EXPECT_EQ(value, runTask(_deviceId.get()));
    // Asking for the device id stores it under its own key, while the credential key stays absent.
    EXPECT_EQ(preferences.values.value(DeviceIdService::kDeviceIdKey).toString(), value);
    EXPECT_FALSE(preferences.values.contains(kKey));
}

// The stored form is 36 characters out of lower-case hex digits and hyphens, wherever the hyphens
// stand; UUID structure is not required of a stored value.
TEST_F(NakamaGuestCredentialTest, StoredCredentialForms) {
    const struct {
        QString stored;
        bool kept;
    } cases[] = {
        {"0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a", true},
        {"------------------------------------", true},      // 36 of the allowed characters
        {"0123456789abcdef0123456789abcdef0123", true},      // no UUID, but of the allowed form
        {"0F8E7D6C-5B4A-4392-8170-6F5E4D3C2B1A", false},     // upper case
        {"0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1", false},      // 35 characters
        {"0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1ab", false},    // 37 characters
        {"", false},
    };
    for (const auto& c : cases) {
        preferences.values.insert(kKey, c.stored);
        NakamaGuestCredential guest = credential();
        const QString value = runTask(guest.get());
        const std::string label = c.stored.toStdString();
        if (c.kept) {
            EXPECT_EQ(value, c.stored) << label;
        } else {
            EXPECT_TRUE(isUuid4(value)) << label << " -> " << value.toStdString();
            // The replacement has to be saved, or the next start would produce a different guest.
            EXPECT_EQ(preferences.values.value(kKey).toString(), value) << label;
        }
        // A second get() must not generate another UUID.
        EXPECT_EQ(runTask(guest.get()), value) << label;
    }
}

TEST_F(NakamaGuestCredentialTest, RotateReplacesAndCaches) {
    NakamaGuestCredential guest = credential();
    // Nothing is stored yet, so this is the device id; rotation moves the guest to a credential of
    // its own.
    const QString before = runTask(guest.get());
    runTask(guest.rotate());
    const QString after = runTask(guest.get());
    EXPECT_NE(after, before);
    EXPECT_TRUE(isUuid4(after));
    EXPECT_EQ(preferences.values.value(kKey).toString(), after);
}

TEST_F(NakamaGuestCredentialTest, FailedRotationKeepsTheCachedCredential) {
    preferences.values.insert(kKey, "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a");
    NakamaGuestCredential guest = credential();
    ASSERT_EQ(runTask(guest.get()), "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a");
    // Set after the first get(), so the credential is already loaded when writing starts to fail.
    preferences.failWrites = true;
    try {
        runTask(guest.rotate());
        ADD_FAILURE() << "rotation did not fail";
    } catch (const StateError& error) {
        EXPECT_STREQ(error.what(), "The replacement guest credential was not stored");
    }
    EXPECT_EQ(runTask(guest.get()), "0f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a");
}

// The seeded text has upper-case letters and 16 characters, so it needs replacing. If the
// replacement cannot be saved, get() fails instead of handing out a credential that would be lost
// on restart.
TEST_F(NakamaGuestCredentialTest, MalformedCredentialWithFailingWriteIsAStateError) {
    preferences.values.insert(kKey, "NOT-A-CREDENTIAL");
    preferences.failWrites = true;
    NakamaGuestCredential guest = credential();
    EXPECT_THROW(runTask(guest.get()), StateError);
}

// An empty device id is repaired by the device id service under its own key, and the repaired id
// then serves as the credential.
TEST_F(NakamaGuestCredentialTest, EmptyDeviceIdIsReplaced) {
    preferences.values.insert(DeviceIdService::kDeviceIdKey, "");
    NakamaGuestCredential guest = credential();
    const QString value = runTask(guest.get());
    EXPECT_TRUE(isUuid4(value));
    EXPECT_EQ(preferences.values.value(DeviceIdService::kDeviceIdKey).toString(), value);
}

// The samples have wrong letters, a line break, and 4096 allowed letters at far too great a
// length.
TEST_F(NakamaGuestCredentialTest, DamagedDeviceIdIsNeverUsedAsTheCredential) {
    for (const QString& damaged : {QStringLiteral("not-a-device-id"), QStringLiteral("x\ny"),
                                   QString(4096, QLatin1Char('a'))}) {
        preferences.values.clear();
        preferences.values.insert(DeviceIdService::kDeviceIdKey, damaged);
        // Built after the damaged id is in place, so no id from an earlier row can be remembered.
        DeviceIdService deviceIds;
        NakamaGuestCredential guest([&deviceIds] { return deviceIds.get(); }, &makeUuid4);
        const QString value = runTask(guest.get());
        EXPECT_TRUE(isUuid4(value)) << value.toStdString();
        EXPECT_EQ(preferences.values.value(kKey).toString(), value);
        // The device id itself stays as stored.
        EXPECT_EQ(preferences.values.value(DeviceIdService::kDeviceIdKey).toString(), damaged);
    }
}
