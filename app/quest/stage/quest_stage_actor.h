#pragma once

#include <QString>

namespace velmora {

struct QuestHero;
struct QuestRoom;

// One actor of the battle stage: the key that names its model files and flat
// picture, its display name, and the emoji and accent colour (32-bit ARGB)
// of its flat badge.
struct QuestRoll3dActor {
    QString assetKey;
    QString name;
    QString emoji;
    quint32 accentColor = 0;

    bool operator==(const QuestRoll3dActor&) const = default;

    static constexpr quint32 kHeroAccent = 0xFF18FFFF;    // cyan accent
    static constexpr quint32 kVillainAccent = 0xFFFF6E40; // deep-orange accent
    static inline const QString kVillainKey = QStringLiteral("key_imp_v2");

    // "map_seeker" for the seeker, "spark_sage_v2" for the spark, else "lantern_warden".
    static QString heroAssetKey(const QString& heroId);
    static QuestRoll3dActor forHero(const QuestHero& hero);
    // The same model in every room, named after the room's enemy.
    static QuestRoll3dActor forRoom(const QuestRoom& room);
};

} // namespace velmora
