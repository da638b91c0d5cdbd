/*
 * Answers questions about a moment by comparing its text exactly, with no state, so a text that no
 * test matches gets the function's default. The two strike helpers are the shared definition of
 * who is striking, used for clips, action checks and cues alike. The scene key builds on the clip
 * choice, and the one-shot test on the table of durations.
 */
#include "app/quest/stage/quest_stage_moments.h"

#include <QStringList>

namespace velmora::QuestStageMoments {

namespace {

bool isHeroStrike(const QString& moment) {
    return moment == QLatin1String("hero_attack") || moment == QLatin1String("hero_spell") ||
           moment == QLatin1String("hero_miss");
}

bool isVillainStrike(const QString& moment) {
    return moment == QLatin1String("villain_attack") || moment == QLatin1String("villain_miss");
}

} // namespace

QString clipFor(const QString& moment, const QString& actorKey, bool isHero) {
    if (isHero) {
        if (isHeroStrike(moment)) {
            // The actor, not the moment, picks the strike clip: spark_sage_v2 plays "spell" even
            // for "hero_attack", and others play "attack" even for "hero_spell".
            return actorKey == QLatin1String("spark_sage_v2") ? QStringLiteral("spell") : QStringLiteral("attack");
        }
        if (moment == QLatin1String("hero_talk")) {
            return QStringLiteral("talk");
        }
        if (moment == QLatin1String("hero_hit")) {
            return QStringLiteral("hit");
        }
        if (moment == QLatin1String("hero_victory")) {
            return QStringLiteral("victory");
        }
        if (moment == QLatin1String("hero_defeat")) {
            return QStringLiteral("defeat");
        }
        return QStringLiteral("idle");
    }
    if (isVillainStrike(moment)) {
        return QStringLiteral("attack");
    }
    if (moment == QLatin1String("villain_hit")) {
        return QStringLiteral("hit");
    }
    if (moment == QLatin1String("villain_defeat")) {
        return QStringLiteral("defeat");
    }
    return QStringLiteral("idle");
}

bool isHeroActionMoment(const QString& moment) { return isHeroStrike(moment); }

bool isVillainActionMoment(const QString& moment) { return isVillainStrike(moment); }

// Rest moments give 1.0 too, so the value alone doesn't tell whether anyone strikes.
double attackStrengthFor(const QString& moment) {
    if (moment == QLatin1String("hero_spell")) {
        return 0.42;
    }
    if (moment == QLatin1String("hero_miss") || moment == QLatin1String("villain_miss")) {
        return 0.22;
    }
    return 1.0;
}

bool showsStrikeCue(const QString& moment) { return isHeroStrike(moment) || isVillainStrike(moment); }

// Callers have to test for a value before reading the bool, as false is a real answer: a hit on
// the villain.
std::optional<bool> impactAtHero(const QString& moment) {
    if (moment == QLatin1String("hero_hit")) {
        return true;
    }
    if (moment == QLatin1String("villain_hit")) {
        return false;
    }
    return std::nullopt;
}

// "hero_attack" at serial 3 with map_seeker, the room villain and default flags gives
// "both|true|false|3|map_seeker|attack|key_imp_v2|idle". The moment enters only through the clips,
// so "hero_attack" and "hero_miss" differ by serial alone; names, emojis and colours don't count.
QString sceneLoadKey(const QuestStageDescription& d) {
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringList{QStringLiteral("both"),
                       flag(d.firstFlag),
                       flag(d.secondFlag),
                       QString::number(d.momentSerial),
                       d.hero.assetKey,
                       clipFor(d.moment, d.hero.assetKey, true),
                       d.villain.assetKey,
                       clipFor(d.moment, d.villain.assetKey, false)}
        .join(QLatin1Char('|'));
}

// A zero duration marks a looping clip, so a new one-shot clip needs only an entry in the function
// below.
bool isOneShotClip(const QString& clip) { return oneShotDurationFor(clip) > 0; }

double oneShotDurationFor(const QString& clip) {
    if (clip == QLatin1String("attack")) {
        return 0.72;
    }
    if (clip == QLatin1String("spell")) {
        return 0.86;
    }
    if (clip == QLatin1String("hit")) {
        return 0.46;
    }
    if (clip == QLatin1String("defeat") || clip == QLatin1String("victory")) {
        return 1.0;
    }
    return 0;
}

} // namespace velmora::QuestStageMoments
