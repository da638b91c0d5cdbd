/*
 * Checks sounds at three levels: the files embedded in the program, the plugin called directly
 * over its channel, and the app's AudioService running on top of that channel. Direct calls name a
 * player by number, and the tests use different numbers to keep their players apart. A refused
 * call surfaces as a ChannelFailure thrown out of runTask. Playback is real, so the tests poll the
 * state within time limits instead of assuming exact timing. The logo copies embedded beside the
 * sounds are compared here too.
 */
#include "app/platform/channel_client.h"
#include "app/platform/channel_failure.h"
#include "app/services/audio_service.h"
#include "app/services/channel_sound_backend.h"
#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/sound_assets.h"
#include "shell/plugins/sound_plugin.h"
#include "support/run_task.h"

#include <QCborMap>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::runTask;

const QString kChannel = QString::fromLatin1(engine::channels::kSound);

// Takes the arguments by value so the player number can be added without touching the caller's
// map. It blocks until the reply is in, which makes consecutive calls run strictly in order.
QCborValue callSound(const QString& method, qint64 id, QCborMap args = {}) {
    args[QStringLiteral("playerId")] = id;
    return runTask(invokeChannel(kChannel, method, args));
}

class SoundPluginTest : public ::testing::Test {
protected:
    SoundPluginTest() {
        shell::registerSoundPlugin(registry.registrarForPlugin(QStringLiteral("SoundPlugin")));
    }
    // The handler lives in the process-wide messenger, so it is taken out while the plugin it
    // leads to still exists.
    ~SoundPluginTest() override { engine::Messenger::instance().setMethodHandler(kChannel, {}); }

    engine::PluginRegistry registry;
};

TEST(SoundAssets, EveryPlayedAssetIsEmbedded) {
    for (const QString& asset :
         {AudioService::Assets::coinFlip, AudioService::Assets::coinLand,
          AudioService::Assets::diceRoll, AudioService::Assets::wheelSpin,
          AudioService::Assets::wheelTick, AudioService::Assets::wheelWinner,
          AudioService::Assets::duelHit, AudioService::Assets::duelScore,
          AudioService::Assets::adventureGarden, AudioService::Assets::adventureCity,
          AudioService::Assets::bracketClash, AudioService::Assets::bracketAdvance,
          AudioService::Assets::bracketChampion, AudioService::Assets::placeTile,
          AudioService::Assets::correctChime, AudioService::Assets::completeBloom}) {
        const auto url = shell::resolveSoundAsset(asset);
        ASSERT_TRUE(url) << asset.toStdString();
        QFile file(QStringLiteral(":/assets/") + asset);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Two bytes suffice for the check. A file that starts with an ID3 tag begins with the
        // letters ID and would fail, so sounds must be embedded without a leading tag.
        const QByteArray head = file.read(2);
        // An MPEG audio frame sync.
        EXPECT_EQ(quint8(head[0]), 0xFF) << asset.toStdString();
        EXPECT_EQ(quint8(head[1]) & 0xE0, 0xE0) << asset.toStdString();
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/assets/logo.png")));
}

TEST(LogoAssets, SmallCopiesMatchTheLargeLogoScaledByTheImageReader) {
    // The app bar asks for the logo at 64 pixels and the window icon takes the
    // small copies: each must hold what the large logo read at that size holds.
    for (const int size : {64, 128}) {
        QImageReader reader(QStringLiteral(":/assets/logo.png"));
        // Set before read(), so the reader itself does the scaling, by the same route as an image
        // requested at that size.
        reader.setScaledSize(QSize(size, size));
        const QImage scaled = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage small = QImage(QStringLiteral(":/assets/logo_%1.png").arg(size))
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A missing copy loads as a null image of size 0 by 0 and stops the test here.
        ASSERT_EQ(small.size(), QSize(size, size)) << size;
        // The comparison is exact to the pixel, so a changed large logo needs both small copies
        // made again. Both sides were converted to one format first so that storage differences do
        // not count.
        EXPECT_TRUE(small == scaled) << size;
    }
}

// Several of these paths would reach a real sound once cleaned up, such as
// sfx/../sfx/duel-hit.mp3. They must be refused as written, not normalised. The last one is well
// formed but names no embedded file.
TEST(SoundAssets, OnlyPlainPathsInsideTheAssetsResolve) {
    for (const char* path :
         {"", "/sfx/duel-hit.mp3", "../assets/sfx/duel-hit.mp3", "sfx/../sfx/duel-hit.mp3",
          "sfx//duel-hit.mp3", "qrc:/assets/sfx/duel-hit.mp3", "sfx\\duel-hit.mp3",
          "sfx/missing.mp3"}) {
        EXPECT_FALSE(shell::resolveSoundAsset(QString::fromUtf8(path))) << path;
    }
    EXPECT_EQ(shell::resolveSoundAsset(QStringLiteral("sfx/duel-hit.mp3")),
              QUrl(QStringLiteral("qrc:/assets/sfx/duel-hit.mp3")));
}

TEST_F(SoundPluginTest, RealPlayerPlaysAndStopsWithoutHanging) {
    QElapsedTimer clock;
    // Started before the first call, so the time limit covers creating the player as well as
    // playing and stopping.
    clock.start();
    callSound(QStringLiteral("setVolume"), 1, {{QStringLiteral("volume"), 0.5}});
    callSound(QStringLiteral("play"), 1,
              {{QStringLiteral("asset"), AudioService::Assets::wheelSpin}});
    // Read right after play returns, so play may not reply before the player counts as playing.
    EXPECT_EQ(callSound(QStringLiteral("state"), 1).toString(), QStringLiteral("playing"));
    callSound(QStringLiteral("stop"), 1);
    EXPECT_EQ(callSound(QStringLiteral("state"), 1).toString(), QStringLiteral("stopped"));
    // Bounded by the plugin's own deadline, whatever the machine's audio.
    EXPECT_LT(clock.elapsed(), 3 * shell::SoundNativePlayer::kStartDeadlineMs);
}

TEST_F(SoundPluginTest, PreparedSoundReplaysFromTheStartAfterItEnds) {
    callSound(QStringLiteral("setReleaseMode"), 2,
              {{QStringLiteral("mode"), QStringLiteral("stop")}});
    callSound(QStringLiteral("load"), 2,
              {{QStringLiteral("asset"), AudioService::Assets::wheelTick}});
    // The load call only prepares the sound; resume is what starts it.
    callSound(QStringLiteral("resume"), 2);
    // The tick lasts 60 ms; wait until it has ended and check it can replay.
    QElapsedTimer clock;
    clock.start();
    // Each pass asks the plugin again and then lets events run for 20 ms, since the end of
    // playback is noticed in the event loop. If three seconds pass first, the state check below
    // fails.
    while (callSound(QStringLiteral("state"), 2).toString() == QStringLiteral("playing") &&
           clock.elapsed() < 3000) {
        QTest::qWait(20);
    }
    EXPECT_EQ(callSound(QStringLiteral("state"), 2).toString(), QStringLiteral("completed"));
    // Rewinding comes before the second resume, so the replay starts at the beginning and needs no
    // new load.
    callSound(QStringLiteral("seek"), 2, {{QStringLiteral("positionMs"), 0}});
    EXPECT_NO_THROW(callSound(QStringLiteral("resume"), 2));
    callSound(QStringLiteral("dispose"), 2);
}

// Covers an unknown asset, a volume above 1, resuming with nothing loaded, player number 0 and an
// unknown method. All must throw, and none may leave a player behind.
TEST_F(SoundPluginTest, BadCallsAreRefusedWithoutMakingPlayers) {
    auto* plugin = static_cast<shell::SoundPlugin*>(
        registry.registrarForPlugin(QStringLiteral("SoundPlugin")).plugin());
    EXPECT_THROW(callSound(QStringLiteral("play"), 3,
                           {{QStringLiteral("asset"), QStringLiteral("sfx/nope.mp3")}}),
                 ChannelFailure);
    EXPECT_THROW(callSound(QStringLiteral("setVolume"), 3, {{QStringLiteral("volume"), 1.5}}),
                 ChannelFailure);
    EXPECT_THROW(callSound(QStringLiteral("resume"), 3), ChannelFailure);
    EXPECT_THROW(callSound(QStringLiteral("state"), 0), ChannelFailure);
    EXPECT_THROW(callSound(QStringLiteral("fly"), 3), ChannelFailure);
    // Asking about a player that was never made answers stopped and must not create it, as the
    // count below confirms.
    EXPECT_EQ(callSound(QStringLiteral("state"), 3).toString(), QStringLiteral("stopped"));
    EXPECT_EQ(plugin->playerCount(), 0);
    // Their replies finish the detached releases.
    QCoreApplication::sendPostedEvents();
}

// runTask passes on a task's exception, so a failing sound would end this test. Preparing comes
// first because the prepared flag is checked before the dice sound is played.
TEST_F(SoundPluginTest, AudioServiceThroughTheChannelNeverFails) {
    AudioService service(std::make_unique<ChannelSoundBackend>());
    runTask(service.prepareDiceRoll());
    EXPECT_TRUE(service.isDiceRollPrepared());
    runTask(service.playDiceRoll());
    runTask(service.playCoinLand());
    runTask(service.playWheelTick(0.4));
    runTask(service.stopCoinFlip());
    runTask(service.stopWheelSpin());
    auto* plugin = static_cast<shell::SoundPlugin*>(
        registry.registrarForPlugin(QStringLiteral("SoundPlugin")).plugin());
    // Without at least one player here, the final count of zero would prove nothing about
    // dispose().
    ASSERT_GT(plugin->playerCount(), 0);
    service.dispose();
    // The releases are sent on their own; they reach the plugin, which frees every player.
    QElapsedTimer clock;
    clock.start();
    // dispose() returns before the releases are handled, so the count is polled while events run,
    // for three seconds at most.
    while (plugin->playerCount() > 0 && clock.elapsed() < 3000) {
        QTest::qWait(10);
    }
    EXPECT_EQ(plugin->playerCount(), 0);
    // Their replies finish the detached releases.
    QCoreApplication::sendPostedEvents();
}

} // namespace
} // namespace velmora
