/*
 * Serves the sound channel by mapping each playerId to its own native player. Every call passes
 * through handle, which checks the id first, then the method's own arguments, and only then
 * touches a player. load, play, setVolume and setReleaseMode create a missing player, while the
 * other calls work without one. load, play and a resume on an existing player hand the reply on to
 * that player, which may answer later; the rest are answered here.
 */
#include "shell/plugins/sound_plugin.h"

#include "engine/channel_names.h"
#include "shell/plugins/feature_plugins.h"
#include "shell/plugins/sound_assets.h"

#include <QCborMap>

#include <cmath>

namespace velmora::shell {
namespace {

using engine::MethodReply;

MethodReply badArguments(const QString& message) {
    return MethodReply::error(QStringLiteral("bad_arguments"), message);
}

} // namespace

SoundPlugin::SoundPlugin(engine::PluginRegistrar& registrar) {
    registrar.messenger().setMethodHandler(
        QString::fromLatin1(engine::channels::kSound),
        [this](const engine::MethodCall& call, engine::ReplyHandler reply) {
            handle(call, std::move(reply));
        },
        this);
}

SoundPlugin::~SoundPlugin() = default;

SoundNativePlayer& SoundPlugin::playerFor(qint64 id) {
    // Indexing inserts an empty slot for a new id, which is filled right away. The map owns the
    // player, so the returned reference holds until that id is disposed or the plugin goes.
    auto& slot = _players[id];
    if (!slot) {
        slot = std::make_unique<SoundNativePlayer>();
    }
    return *slot;
}

void SoundPlugin::handle(const engine::MethodCall& call, engine::ReplyHandler reply) {
    const QCborMap args = call.arguments.toMap();
    const QCborValue idValue = args.value(QStringLiteral("playerId"));
    // A missing id is not an integer and fails here as well. The check comes before the method
    // name is looked at, so an unknown method without an id is answered with bad_arguments.
    if (!idValue.isInteger() || idValue.toInteger() <= 0) {
        reply(badArguments(QStringLiteral("A positive playerId is required")));
        return;
    }
    const qint64 id = idValue.toInteger();
    const QString& method = call.method;

    if (method == QStringLiteral("dispose")) {
        // Erasing destroys the player, whose destructor answers a waiting call with "disposed"
        // before this success is sent. An unknown id succeeds too.
        _players.erase(id);
        reply(MethodReply::success(true));
        return;
    }
    if (method == QStringLiteral("load") || method == QStringLiteral("play")) {
        const QString asset = args.value(QStringLiteral("asset")).toString();
        // Resolved before a player is made or touched: a wrong name creates no player and leaves a
        // sound that is already playing alone.
        const auto source = resolveSoundAsset(asset);
        if (!source) {
            reply(MethodReply::error(QStringLiteral("asset_missing"),
                                     QStringLiteral("No sound asset named \"%1\"").arg(asset)));
            return;
        }
        auto& player = playerFor(id);
        if (method == QStringLiteral("load")) {
            player.load(*source, std::move(reply));
        } else {
            player.play(*source, std::move(reply));
        }
        return;
    }
    if (method == QStringLiteral("setVolume")) {
        const double volume = args.value(QStringLiteral("volume")).toDouble(-1.0);
        // A missing or non-numeric volume reads as -1.0 and fails. The test is written as a
        // negated range so that NaN, for which both comparisons are false, is refused too.
        if (!(volume >= 0.0 && volume <= 1.0)) {
            reply(badArguments(QStringLiteral("volume must lie between 0 and 1")));
            return;
        }
        playerFor(id).setVolume(volume);
        reply(MethodReply::success(true));
        return;
    }
    if (method == QStringLiteral("setReleaseMode")) {
        const QString mode = args.value(QStringLiteral("mode")).toString();
        if (mode != QStringLiteral("stop") && mode != QStringLiteral("release")) {
            reply(badArguments(QStringLiteral("mode must be \"stop\" or \"release\"")));
            return;
        }
        // "stop" keeps the source loaded after the end, "release" lets the player empty it. The
        // player is made here if needed, so the mode can be set before the first sound.
        playerFor(id).setKeepLoadedAtEnd(mode == QStringLiteral("stop"));
        reply(MethodReply::success(true));
        return;
    }
    // The remaining calls never need a player that does not exist yet.
    const auto it = _players.find(id);
    SoundNativePlayer* player = it == _players.end() ? nullptr : it->second.get();
    if (method == QStringLiteral("state")) {
        // A player that was never made reads the same as a new one with no source.
        reply(MethodReply::success(player ? player->stateName() : QStringLiteral("stopped")));
    } else if (method == QStringLiteral("stop")) {
        if (player) {
            // A load or play still waiting on this player is answered with "interrupted" before
            // the reply below.
            player->stop();
        }
        reply(MethodReply::success(true));
    } else if (method == QStringLiteral("seek")) {
        const QCborValue position = args.value(QStringLiteral("positionMs"));
        // Checked even when no player exists, so a bad position is refused either way.
        if (!position.isInteger() || position.toInteger() < 0) {
            reply(badArguments(QStringLiteral("positionMs must be a non-negative integer")));
            return;
        }
        if (player) {
            player->seek(position.toInteger());
        }
        reply(MethodReply::success(true));
    } else if (method == QStringLiteral("resume")) {
        // Gives the same error code as a player whose source is empty, so the App needs to handle
        // only one case.
        if (!player) {
            reply(MethodReply::error(QStringLiteral("not_loaded"),
                                     QStringLiteral("No sound is loaded")));
            return;
        }
        player->resume(std::move(reply));
    } else {
        reply(MethodReply::notImplemented(QString::fromLatin1(engine::channels::kSound), method));
    }
}

void registerSoundPlugin(engine::PluginRegistrar& registrar) {
    // The constructor sets the channel handler, then the registrar is given the plugin, whose map
    // holds the players.
    registrar.addPlugin(std::make_unique<SoundPlugin>(registrar));
}

} // namespace velmora::shell
