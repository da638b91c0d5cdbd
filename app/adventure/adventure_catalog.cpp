/*
 * Builds the table of activities on first use and serves it both as full rows and as a plain list
 * of names. Place-bound rows have low base weights and large boosts, so they are rare in general
 * but likely where they belong; the long generic list gives every destination enough to fill its
 * pick. Boosts and tags only take effect in the picker, which adds them to the base weight. Row
 * order matters as well: it decides which row a given random number selects, and it is the order
 * of the name list.
 */
#include "app/adventure/adventure_catalog.h"

namespace velmora {
namespace {

// The generic rows (base weight 10, no boosts, no tags); the accents and the
// typographic apostrophe are part of the names.
const char* const kGenericNames[] = {
    "Pottery throwing/Wheel throwing class",
    "Axe throwing",
    "Stand-up paddleboarding (SUP)",
    "Escape room challenge",
    "Wine tasting or vineyard tour",
    "Geocaching",
    "Indoor rock climbing/bouldering",
    "Go-kart racing",
    "Attend a comedy club open mic",
    "Take a cooking class",
    "Go on a ghost tour",
    "Berry picking",
    "Attend a trivia night",
    "Kayaking or canoeing",
    "Bowling",
    "Visit a rage room/smash room",
    "Take a ballroom or salsa dance lesson",
    "Go bird watching",
    "Attend a poetry slam",
    "Mini-golfing",
    "Paint and sip night",
    "Volunteer at a local animal shelter",
    "Yoga in the park",
    "Disc golf",
    "Archery",
    "Ziplining",
    "Attend a drive-in movie",
    "Roller skating or ice skating",
    "Visit a board game café",
    "Glass blowing workshop",
    "Candle making",
    "Laser tag",
    "Surfing or boogie boarding",
    "Horseback riding",
    "Attend a minor league baseball game",
    "Stargazing at an observatory",
    "Foraging tour",
    "Ethiopian cuisine",
    "Korean BBQ",
    "Dim Sum",
    "Tapas",
    "Brazilian Steakhouse",
    "Hot Pot",
    "Omakase",
    "Gastropub",
    "Authentic Ramen Ya",
    "Farm-to-Table bistro",
    "Lebanese/Mediterranean Meze",
    "Peruvian cuisine",
    "Creperie",
    "Classic American Diner",
    "Vietnamese Pho shop",
    "Indian Street Food",
    "Cajun/Creole Boil",
    "German Beer Hall",
    "Teppanyaki",
    "Fondue restaurant",
    "Vegan/Plant-based bistro",
    "Raw Bar/Oyster House",
    "Authentic Taqueria",
    "Georgian cuisine",
    "Izakaya",
    "Southern BBQ Smokehouse",
    "Soup Dumpling house",
    "Afternoon Tea / High Tea",
    "Food Hall / Market",
    "Speakeasy",
    "Molecular Gastronomy experience",
    "Salvadoran Pupuseria",
    "Greek Taverna",
    "Hawaiian Poke shop",
    "Argentine Steakhouse",
    "Botanical Gardens / Arboretum",
    "Planetarium",
    "Local Library",
    "Art Museum or Gallery",
    "Natural History Museum",
    "Zoo or Aquarium",
    "National or State Park",
    "Flea Market or Antique Mall",
    "Farmer’s Market",
    "Historic House/Estate tour",
    "Lighthouse",
    "Waterfall or Grotto",
    "Local Brewery or Distillery",
    "Arcade",
    "Casino",
    "Cat Café",
    "Cemetery",
    "University Campus",
    "Factory Tour",
    "Public Beach or Boardwalk",
    "Caverns or Caves",
    "Sculpture Garden",
    "Observation Deck/Skyscraper view",
    "Science Center",
    "Japanese Garden",
    "Independent Bookstore",
    "Record Store",
    "Train Station",
    "Ferry or Riverboat",
    "Community Theater",
    "Theme Park or Amusement Pier",
    "Hot Springs or Public Bathhouse",
    "Local Marina or Harbor",
    "Scuba diving certification",
    "Bungee jumping",
    "Whitewater rafting",
    "Attend a lecture or book signing",
    "DIY perfume making",
    "K-Pop dance class",
    "Fencing lesson",
    "Trampoline park",
    "Visit a VR arcade",
    "Attend a LARP event",
    "Metal detecting",
    "Drone flying",
    "Kite flying",
    "Origami workshop",
    "Calligraphy class",
    "Flower arranging (Ikebana)",
    "Soap making",
    "Woodworking shop class",
    "Attend a rodeo",
    "Snorkeling",
    "Whale watching tour",
    "Helicopter tour",
    "Hot air balloon ride",
    "Segway tour",
    "Rent a convertible for a day",
    "Attend a car show",
    "Visit a dog park",
    "Go mushroom hunting",
    "Participate in a charity run/walk",
    "Attend a music festival",
    "Go camping",
    "Rent a cabin in the woods",
    "Beach bonfire",
    "Skip stones at a lake",
    "Build a sandcastle",
    "Go sledding or tubing",
    "Snowshoeing",
    "Cross-country skiing",
    "Ice fishing",
    "Visit a maple sugar shack",
    "Attend a renaissance faire",
    "Go to a drag show",
    "Karaoke night",
    "Bar trivia",
    "Attend a magic show",
    "Visit a comedy improv show",
    "Go to a ballet performance",
    "Watch an opera",
    "Attend a symphony orchestra",
    "Visit a jazz club",
    "Go to a blues bar",
    "Attend a slam poetry reading",
    "Visit a spoken word event",
    "Go to a burlesque show",
    "Attend a film festival",
    "Visit a drive-thru safari",
    "Go to a petting zoo",
    "Visit a butterfly conservatory",
    "Go to an aviary",
    "Visit a reptile house",
    "Go to a planetarium laser show",
    "Visit a wax museum",
    "Go to a hall of fame",
    "Visit a maritime museum",
    "Go to a transportation museum",
    "Visit a textile museum",
    "Go to a shoe museum",
    "Visit a clock museum",
    "Go to a spy museum",
    "Visit a neon museum",
    "Go to a pinball museum",
    "Visit a graffiti alley",
    "Go to a mural tour",
    "Visit a historic fort",
    "Go to a battlefield",
    "Visit a presidential library",
    "Go to a state capitol building",
    "Visit a city hall",
    "Go to a courthouse",
    "Visit a historic prison",
    "Go to a mine tour",
    "Visit a dam",
    "Go to a bridge walk",
    "Visit a canal lock",
    "Go to a pier",
    "Visit a wharf",
    "Go to a dock",
    "Visit a quay",
    "Go to a levee",
    "Visit a reservoir",
    "Go to a water tower",
    "Visit a wind farm",
    "Go to a solar farm",
    "Visit a recycling center",
    "Go to a landfill tour (educational)",
    "Visit a sewage treatment plant (educational)",
    "Go to a fire station open house",
    "Visit a police station tour",
    "Go to a hospital tour (if available)",
    "Visit a university library",
    "Go to a law library",
    "Visit a medical library",
    "Go to a rare book library",
    "Visit a toy store",
    "Go to a candy shop",
    "Visit a chocolate factory",
    "Go to a cheese factory",
    "Visit a winery",
    "Go to a cidery",
    "Visit a meadery",
    "Go to a sake brewery",
    "Visit a coffee roastery",
    "Go to a tea plantation",
    "Visit a spice market",
    "Go to a fish market",
    "Visit a butcher shop",
    "Go to a bakery",
    "Visit a patisserie",
    "Go to a gelateria",
    "Visit a sorbet shop",
    "Go to a frozen yogurt shop",
    "Visit a donut shop",
    "Go to a bagel shop",
    "Visit a pretzel shop",
    "Go to a popcorn shop",
    "Visit a soda fountain",
    "Go to a juice bar",
    "Visit a smoothie shop",
    "Go to a bubble tea shop",
    "Visit a kombucha bar",
    "Go to a kava bar",
    "Visit a cigar lounge",
    "Go to a hookah lounge",
    "Visit a shisha bar",
    "Go to a oxygen bar",
    "Visit a cereal bar",
    "Go to a cat cafe",
    "Attend a Murder Mystery Dinner",
    "Float therapy (Sensory deprivation tank)",
    "Trapeze or aerial silks class",
    "Visit a Himalayan salt cave",
    "Take a curling lesson",
    "Visit a Turkish Bath (Hammam)",
};

using Boosts = std::initializer_list<std::pair<const char*, int>>;

// Copies a braced list into a map that the row can keep. The list itself lives only until the end
// of the call that wrote it, so it must not be stored.
QMap<QString, int> boostMap(Boosts boosts) {
    QMap<QString, int> map;
    for (const auto& [key, bonus] : boosts) {
        // A key repeated within one list replaces the earlier bonus instead of adding to it.
        // Latin-1 is enough because the keys are plain ASCII.
        map.insert(QString::fromLatin1(key), bonus);
    }
    return map;
}

// Produces the rows in their final order, the hand-tuned ones before the generic names. Called
// once, by adventureCatalog.
std::vector<AdventureActivity> buildCatalog() {
    std::vector<AdventureActivity> catalog;
    // 28 is the number of add calls below. It only spares reallocations; a wrong number would not
    // change the rows.
    catalog.reserve(28 + std::size(kGenericNames));
    // The arguments are name, base weight, city boosts, region boosts and tags. Both boost lists
    // are added up by the picker in the same way, so a key has the same effect in either, but the
    // same key in both would count twice.
    const auto add = [&catalog](const char* name, int baseWeight, Boosts cityBoosts,
                                Boosts regionBoosts, std::initializer_list<const char*> tags) {
        QStringList tagList;
        for (const char* tag : tags) {
            tagList << QString::fromLatin1(tag);
        }
        // Names are read as UTF-8, unlike keys and tags, so that accented names stay intact.
        catalog.push_back({QString::fromUtf8(name), baseWeight, boostMap(cityBoosts),
                           boostMap(regionBoosts), tagList});
    };
    // Place-bound favourites; their boosts lift them to the front of the pick
    // for the destinations they belong to.
    add("Japanese Tea Garden", 2, {{"san_francisco", 32}, {"sf", 32}},
        {{"japan", 18}, {"california", 5}}, {"calm", "culture", "garden", "date"});
    // "San Francisco Bay Area, California" matches three keys, 28 + 8 + 4, which with the base
    // weight of 1 makes 41. For a destination that matches none, the row weighs 1 against 10 for a
    // generic row.
    add("Golden Gate Park walk", 1, {{"san_francisco", 28}, {"sf", 28}},
        {{"bay_area", 8}, {"california", 4}}, {"outdoors", "free", "classic"});
    add("Ferry Building food hall", 1, {{"san_francisco", 24}, {"sf", 24}}, {{"bay_area", 6}},
        {"food", "market", "waterfront"});
    // "sf" and "san_francisco" are two ways of typing one city. Either is enough for the bonus,
    // and the usual input holds just one of them.
    add("Cable car ride", 1, {{"san_francisco", 20}, {"sf", 20}}, {},
        {"classic", "tourist", "transit"});
    // The state alone also lifts the row, though less: "Nebraska" gives 1 + 16 = 17, "Omaha,
    // Nebraska" gives 1 + 34 + 16 = 51.
    add("Omaha zoo and aquarium day", 1, {{"omaha", 34}}, {{"nebraska", 16}},
        {"kid_friendly", "animals", "classic"});
    add("Old Market wander", 1, {{"omaha", 24}}, {{"nebraska", 8}}, {"food", "shopping", "walk"});
    // "museum" and "rainy_day" have no keyword list in the picker. As a preference, "museum"
    // therefore reaches rows that carry the tag or have the word in their name.
    add("Union Station History Museum", 1, {{"omaha", 16}}, {}, {"museum", "rainy_day", "history"});
    // Cities may stand among the region boosts, where they add to the country: "Kyoto, Japan"
    // gives 2 + 36 + 18 = 56, while "Tokyo" alone gives 2 + 12 = 14.
    add("Tea ceremony", 2, {}, {{"japan", 36}, {"kyoto", 18}, {"tokyo", 12}},
        {"calm", "culture", "date"});
    add("Ramen alley", 3, {}, {{"japan", 28}, {"tokyo", 18}, {"sapporo", 18}}, {"food", "night"});
    add("Temple garden walk", 2, {}, {{"japan", 22}, {"kyoto", 24}},
        {"calm", "culture", "outdoors"});
    add("Staten Island Ferry", 1, {{"new_york", 24}, {"nyc", 24}}, {},
        {"free", "waterfront", "classic"});
    add("Museum of the Moving Image", 1, {{"new_york", 16}, {"nyc", 16}}, {},
        {"museum", "film", "rainy_day"});
    // "Washington DC" normalises to "washington_dc", which also contains "dc", so both bonuses
    // count: 1 + 28 + 28 = 57. "DC" alone gives 29.
    add("National Mall monument walk", 1, {{"washington_dc", 28}, {"dc", 28}}, {},
        {"free", "history", "walk"});
    add("Free museum hop on the Mall", 1, {{"washington_dc", 26}, {"dc", 26}}, {},
        {"free", "museum", "rainy_day"});
    // One row can serve several cities with different strength: 4 + 24 = 28 in San Antonio, 4 + 18
    // = 22 in Chicago.
    add("Riverwalk stroll", 4, {{"san_antonio", 24}, {"chicago", 18}}, {},
        {"walk", "waterfront", "date"});
    // A higher base weight suits an activity found in many cities. It reaches 35 in New Orleans
    // and 15 in New York, and still has 7 where nothing matches.
    add("Live jazz club", 7, {{"new_orleans", 28}, {"nyc", 8}, {"new_york", 8}}, {},
        {"music", "night", "date"});
    add("Beignet cafe", 2, {{"new_orleans", 24}}, {}, {"food", "classic", "cheap"});
    add("Public market lunch crawl", 7, {{"seattle", 22}, {"philadelphia", 12}}, {},
        {"food", "market", "group"});
    // With "Seattle" and the preference food this weighs 8 + 18 + 18 = 44. The name also matches
    // food through "tasting", but the tag is counted once.
    add("Coffee roastery tasting", 8, {{"seattle", 18}, {"portland", 18}}, {},
        {"food", "calm", "cheap"});
    add("Desert botanical garden", 2, {{"phoenix", 24}, {"tucson", 20}}, {{"arizona", 12}},
        {"garden", "outdoors", "calm"});
    // Only countries and states are keys here, so the destination has to name one: "Reykjavik,
    // Iceland" gives 4 + 28 = 32, "Reykjavik" just the base weight of 4.
    add("Hot springs soak", 4, {},
        {{"iceland", 28}, {"japan", 18}, {"colorado", 12}, {"arkansas", 12}},
        {"relax", "water", "date"});
    // City and state bonuses combine: "Monterey, California" gives 3 + 24 + 6 = 33.
    add("Whale watching", 3, {{"monterey", 24}, {"vancouver", 18}, {"seattle", 12}},
        {{"california", 6}, {"alaska", 16}, {"hawaii", 12}}, {"water", "animals", "outdoors"});
    add("Botanical conservatory", 8, {{"pittsburgh", 16}, {"columbus", 12}, {"chicago", 12}}, {},
        {"plants", "rainy_day", "calm"});
    add("Pinball arcade", 8, {{"las_vegas", 16}, {"asheville", 12}}, {},
        {"game", "kid_friendly", "rainy_day"});
    // This row and the three after it have no boosts, so they never enter the picker's local draws
    // and can only come up in the fill. Their tags still count: "Mocktail bar" rises from 7 to 25
    // for the preference night.
    add("Local makers market", 9, {}, {}, {"shopping", "local", "weekend"});
    add("Board game cafe", 9, {}, {}, {"game", "group", "rainy_day"});
    add("Mocktail bar", 7, {}, {}, {"night", "date", "no_alcohol"});
    add("Dessert crawl", 8, {}, {}, {"food", "group", "cheap"});
    // Without tags these rows gain a preference bonus only through their names: "Karaoke night"
    // goes from 10 to 28 for night. A name added to the list should differ from all others by more
    // than letter case, because the picker drops such repeats.
    for (const char* name : kGenericNames) {
        catalog.push_back({QString::fromUtf8(name), 10, {}, {}, {}});
    }
    return catalog;
}

} // namespace

// Returns the same table on each call. The picker keeps pointers to its rows during a pick, which
// works because the vector is const and never grows after it is built.
const std::vector<AdventureActivity>& adventureCatalog() {
    // A function-local static is built on the first call, and the language makes a concurrent
    // first call wait until it is complete.
    static const std::vector<AdventureActivity> catalog = buildCatalog();
    return catalog;
}

// The names in catalogue order, so an index here is also the index of the row in adventureCatalog.
// The reference stays valid until the program ends.
const QStringList& allActivities() {
    // Filling this list builds the catalogue first if nothing has asked for it yet. Later calls
    // return the finished list without touching the catalogue.
    static const QStringList names = [] {
        QStringList list;
        list.reserve(qsizetype(adventureCatalog().size()));
        for (const AdventureActivity& activity : adventureCatalog()) {
            list << activity.name;
        }
        return list;
    }();
    return names;
}

} // namespace velmora
