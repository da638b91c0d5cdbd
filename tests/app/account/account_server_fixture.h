#pragma once

#include "app/account/account_network_access.h"
#include "app/account/nakama_client.h"
#include "app/account/nakama_endpoint.h"
#include "app/account/nakama_session_service.h"
#include "fake_nakama_server.h"
#include "fake_secure_storage.h"
#include "support/fake_preferences.h"
#include "support/run_task.h"
#include "test_certificate_authority.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace velmora::testing {

// A local game server over TLS, trusted through the test seam, with
// in-memory preferences and secure storage; services talk to it with short
// deadlines so the slow-reply switch is quick to see.
class AccountServerFixture : public ::testing::Test {
protected:
    static constexpr std::chrono::milliseconds kShortDeadline{700};

    void SetUp() override {
        const TestCertificateAuthority& authority = TestCertificateAuthority::instance();
        ASSERT_FALSE(authority.authority.isNull()) << "openssl could not make the test authority";
        AccountNetworkAccess::trustOnlyForTesting({authority.authority});
        NakamaClient::clearRegistryForTesting();
        ASSERT_NE(server.port(), 0);
    }
    void TearDown() override {
        NakamaClient::clearRegistryForTesting();
        AccountNetworkAccess::trustOnlyForTesting({});
    }

    NakamaEndpoint endpoint() const {
        return NakamaEndpoint::parse(server.origin(), FakeNakamaServer::kServerKey);
    }
    std::shared_ptr<NakamaSessionService> makeService() const {
        NakamaSessionService::Timeouts timeouts;
        timeouts.call = kShortDeadline;
        timeouts.logout = kShortDeadline;
        timeouts.storeRead = kShortDeadline;
        return NakamaSessionService::create(endpoint(), timeouts);
    }
    // A fresh service on the same storage, as after a restart of the app.
    std::shared_ptr<NakamaSessionService> restart() const {
        NakamaClient::clearRegistryForTesting();
        return makeService();
    }

    // Runs the event loop until `done` holds or five seconds pass.
    template <typename Predicate> static bool spinUntil(Predicate done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return done();
    }

    FakePreferences preferences;
    FakeSecureStorage storage;
    FakeNakamaServer server;
};

} // namespace velmora::testing
