/*
 * Turns three comma-separated literals into lists of names and maps each preset to its list and
 * its label. The lists are built once, on the first call to bracketPresetPool, and later calls
 * hand out references to the same lists. The label lookup is independent of them.
 */
#include "app/minigames/bracket/bracket_preset.h"

namespace velmora {

namespace {

// Trimming removes the space after each comma and the one that ends a literal piece. A name cannot
// contain a comma itself, and a doubled or trailing comma would leave an empty name in the list.
QStringList split(const char* commaSeparated) {
    QStringList names = QString::fromUtf8(commaSeparated).split(QLatin1Char(','));
    for (QString& name : names) {
        name = name.trimmed();
    }
    return names;
}

} // namespace

const QStringList& bracketPresetPool(BracketPreset preset) {
    // The first call builds all three lists, whichever preset it asks for. They are static because
    // the function returns a reference, which must outlive the call.
    static const QStringList foods = split(
        "Pizza, Ramen, Tacos, Sushi, Burgers, Curry, Pho, Dumplings, Thai noodles, Korean BBQ, "
        "Hot pot, Dim sum, Poke, Falafel, Shawarma, Burritos, Pasta, BBQ, Fried chicken, "
        "Salad bowls, Tapas, Steak, Seafood, Vegan bowls, Breakfast, Bagels, Sandwiches, Pho ga, "
        "Udon, Bibimbap, Gyros, Empanadas, Pupusas, Arepas, Crepes, Soup, Wings, "
        "Indian street food, Szechuan, Izakaya, Omakase, Mediterranean, Brunch, Dessert, "
        "Food hall");
    static const QStringList activities = split(
        "Mini golf, Bowling, Arcade, Escape room, Trivia night, Karaoke, Comedy show, Museum, "
        "Botanical garden, Board game cafe, Bookstore, Record store, Farmers market, Hike, "
        "Beach walk, Picnic, Kayaking, Rock climbing, Roller skating, Ice skating, Bike ride, "
        "Pottery class, Cooking class, Paint night, Dance lesson, Movie night, Drive-in movie, "
        "Jazz club, Live music, Tea garden, Zoo, Aquarium, Planetarium, Ghost tour, Flea market, "
        "Brewery, Dessert crawl, Photo walk, Thrift hunt, Library visit, Park hang, Volunteer, "
        "Disc golf, Archery, Pinball");
    static const QStringList party = split(
        "Truth, Dare, Charades, Pictionary, Heads up, Trivia, Two truths, Would you rather, "
        "Story round, Dance off, Karaoke pick, Snack run, Team captain, First player, Next host, "
        "Cleanup crew, Playlist DJ, Movie picker, Game picker, Icebreaker, Wildcard, Speed round, "
        "Table topic, Compliment round, Meme caption, Photo challenge, House rule, Mystery task, "
        "Prize pick, Rematch, Final vote, Lucky seat");
    switch (preset) {
    case BracketPreset::foods:
        return foods;
    case BracketPreset::activities:
        return activities;
    case BracketPreset::party:
        return party;
    }
    // Reached only by a value outside the enum, which gets the foods pool; bracketPresetLabel
    // answers such a value with a null string.
    return foods;
}

QString bracketPresetLabel(BracketPreset preset) {
    switch (preset) {
    case BracketPreset::foods:
        return QStringLiteral("Foods");
    case BracketPreset::activities:
        return QStringLiteral("Activities");
    case BracketPreset::party:
        return QStringLiteral("Party");
    }
    return {};
}

} // namespace velmora
