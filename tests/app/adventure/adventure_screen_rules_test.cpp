// The screen's pure rules: links, layout classes, the place card's meta line,
// tuning and the hero's geometry.
#include "app/adventure/adventure_hero_geometry.h"
#include "app/adventure/adventure_maps_link.h"
#include "app/adventure/adventure_screen_rules.h"
#include "app/adventure/adventure_tuning.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(AdventureMapsLink, OpensOnlyWellFormedWebLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://maps.example/place?id=1", true},
        {"http://maps.example/", true},
        {"HTTPS://maps.example/x", true},
        {"", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"maps.example/place", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {" https://maps.example/", false},
        {"https://maps.example/\nx", false},
        {"https://user:secret@maps.example/", false},
        {"intent://maps#Intent;end", false},
        {"ftp://maps.example/", false},
    };
    for (const auto& [link, openable] : cases) {
        EXPECT_EQ(adventure_maps::isOpenableLink(QString::fromUtf8(link)), openable) << link;
    }
}

TEST(AdventureMapsLink, SearchesForTheLabelInTheDestination) {
    using adventure_maps::urlToOpen;
    EXPECT_EQ(urlToOpen(QStringLiteral("São Paulo"), QStringLiteral("Café & (bar)!"), QString()),
              QStringLiteral("https://www.google.com/maps/search/?api=1&query=Caf%C3%A9%20%26%20(bar)!%20in%20S%C3%A3o%20Paulo"));
    EXPECT_EQ(urlToOpen(QString(), QStringLiteral("Dock 5"), QStringLiteral("javascript:x")),
              QStringLiteral("https://www.google.com/maps/search/?api=1&query=Dock%205%20in%20"));
    EXPECT_EQ(urlToOpen(QStringLiteral("Oslo"), QStringLiteral("Dock"), QStringLiteral("https://m.example/d")),
              QStringLiteral("https://m.example/d"));
    EXPECT_EQ(adventure_maps::encodeUriComponent(QStringLiteral("a-_.!~*'()/?#+=é")),
              QStringLiteral("a-_.!~*'()%2F%3F%23%2B%3D%C3%A9"));
}

TEST(AdventureScreenRules, SizeClassesFollowTheBody) {
    using namespace adventure_screen;
    EXPECT_TRUE(isCompact(619, 1.0));
    EXPECT_FALSE(isCompact(620, 1.0));
    EXPECT_TRUE(isCompact(759, 1.2));
    EXPECT_FALSE(isCompact(759, 1.15));
    EXPECT_TRUE(isWide(760, 700, 1.0));
    EXPECT_FALSE(isWide(759, 700, 1.0));
    EXPECT_FALSE(isWide(1200, 600, 1.0));
    EXPECT_EQ(placeColumns(760), 3);
    EXPECT_EQ(maxPlaces(760), 6);
    EXPECT_EQ(placeColumns(759), 1);
    EXPECT_EQ(maxPlaces(759), 4);
    EXPECT_DOUBLE_EQ(placeCellWidth(800, 3), 260);
    EXPECT_DOUBLE_EQ(findButtonHeight(true), 56);
    EXPECT_DOUBLE_EQ(introTitleSize(false), 32);
}

TEST(AdventureScreenRules, PlaceMetaJoinsWhatIsKnown) {
    NearbyAdventurePlace place;
    EXPECT_EQ(adventure_screen::placeMeta(place), QString());
    place.rating = 4.0;
    place.priceLevel = 0;
    EXPECT_EQ(adventure_screen::placeMeta(place), QStringLiteral("★ 4.0"));
    place.category = QStringLiteral("Cafe");
    place.priceLevel = 2;
    place.openNow = true;
    EXPECT_EQ(adventure_screen::placeMeta(place), QStringLiteral("Cafe  ·  ★ 4.0  ·  $$  ·  OPEN"));
}

TEST(AdventureScreenRules, GardenishAndSessionTokens) {
    using adventure_screen::feelsGardenish;
    EXPECT_TRUE(feelsGardenish(QStringLiteral("Kyoto")));
    EXPECT_TRUE(feelsGardenish(QStringLiteral("Old San Francisco")));
    EXPECT_TRUE(feelsGardenish(QStringLiteral("SF")));
    EXPECT_FALSE(feelsGardenish(QStringLiteral("Sfax")));
    EXPECT_FALSE(feelsGardenish(QStringLiteral("Paris")));
    EXPECT_EQ(adventure_screen::sessionToken(1700000000123456, 4294967295u),
              QStringLiteral("1700000000123456-4294967295"));
}

TEST(AdventureTuning, TablesTagsAndSummary) {
    using namespace adventure_tuning;
    ASSERT_EQ(vibes().size(), 7u);
    ASSERT_EQ(companies().size(), 5u);
    EXPECT_EQ(vibes()[4].emoji, QStringLiteral("🕹\uFE0F"));
    EXPECT_EQ(vibeIndex(QStringLiteral("night")), 5);
    EXPECT_EQ(vibeIndex(QStringLiteral("beach")), 0);
    EXPECT_EQ(companyIndex(QStringLiteral("family")), 4);
    EXPECT_EQ(preferredTags(6, 1), QStringList{QStringLiteral("calm")});
    EXPECT_EQ(preferredTags(1, 4), (QStringList{QStringLiteral("food"), QStringLiteral("kid_friendly")}));
    EXPECT_TRUE(preferredTags(0, 0).isEmpty());
    EXPECT_EQ(summary(2, 2, 2), QStringLiteral("🎨 Culture  •  Date  •  Wild"));
    EXPECT_EQ(fateLevelControlName(0), QStringLiteral("LOCAL"));
    EXPECT_DOUBLE_EQ(nearbyShare(0), 1.0);
    EXPECT_DOUBLE_EQ(nearbyShare(1), 0.75);
    EXPECT_DOUBLE_EQ(nearbyShare(2), 0.5);
}

TEST(AdventureHero, OneLoopReturnsEverythingToItsStart) {
    using namespace adventure_hero;
    const QSizeF size(kSize, kSize);
    for (int badge = 0; badge < kBadgeCount; ++badge) {
        const QPointF start = badgeOffset(badge, 0);
        const QPointF end = badgeOffset(badge, 1);
        EXPECT_NEAR(start.x(), end.x(), 1e-9);
        EXPECT_NEAR(start.y(), end.y(), 1e-9);
        EXPECT_NEAR(std::hypot(start.x(), start.y()), 0.42 * kSize, 1e-9);
    }
    // Food starts to the right; culture 0.72 pi further on, clockwise (y down).
    EXPECT_NEAR(badgeOffset(0, 0).x(), 0.42 * kSize, 1e-9);
    EXPECT_GT(badgeOffset(1, 0).y(), 0);
    const auto first = routeDots(0, size);
    const auto last = routeDots(1, size);
    ASSERT_EQ(first.size(), 18u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_NEAR(first[i].centre.x(), last[i].centre.x(), 1e-9);
        EXPECT_NEAR(first[i].centre.y(), last[i].centre.y(), 1e-9);
        EXPECT_DOUBLE_EQ(first[i].radius, i % 3 == 0 ? 2.2 : 1.2);
    }
    EXPECT_NEAR(std::fmod(discTurn(1), 2 * M_PI), 0.14 * 2 * M_PI, 1e-9);
    EXPECT_DOUBLE_EQ(routeRadius(QSizeF(200, 100)), 42);
}

} // namespace
} // namespace velmora
