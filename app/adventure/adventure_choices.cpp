/*
 * Picks the options for the wheel from curated choices and nearby places, using functions that
 * share no mutable state. Refining drops curated choices whose subject has no sign in the local
 * text, ranking moves places that mention preferred tags to the front, and blending merges both
 * lists without repeats. Blending takes places from the front of the list it is given, so a
 * ranking matters only if it is done first. The evidence checks are plain substring searches and
 * rely on both sides being normalised the same way.
 */
#include "app/adventure/adventure_choices.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace velmora {
namespace adventure_evidence {
namespace {

using Words = std::initializer_list<const char16_t*>;

// A choice that names one of `choiceWords` needs one of `signWords` in the
// local text.
struct EvidenceRule {
    // An initializer_list does not own its words. The arrays behind these two live as long as
    // kRules because they are written in place at namespace scope; a rule filled from a function's
    // local list would dangle.
    Words choiceWords;
    Words signWords;
};

// Words must be in the form normalize() gives, lower case with single spaces, or they never match:
// "Cross-Country Skiing" is found as "cross country skiing". A choice that falls under several
// rules has to satisfy each of them.
const EvidenceRule kRules[] = {
    {{u"hot spring", u"public bathhouse"},
     {u"hot spring", u"thermal bath", u"bathhouse", u"iceland", u"japan", u"colorado",
      u"arkansas"}},
    {{u"hammam", u"turkish bath"}, {u"hammam", u"turkish bath", u"turkey", u"istanbul"}},
    {{u"whale watching", u"surfing", u"boogie boarding", u"scuba", u"snorkeling", u"lighthouse",
      u"public beach", u"beach bonfire"},
     {u"ocean", u"sea", u"coast", u"coastal", u"beach", u"harbor", u"harbour", u"marina",
      u"lighthouse", u"whale", u"surf", u"scuba", u"snorkel", u"island", u"hawaii", u"alaska"}},
    {{u"mine tour", u"caverns", u"caves", u"waterfall", u"grotto", u"whitewater rafting"},
     {u"mine", u"mining", u"coal", u"cavern", u"cave", u"waterfall", u"grotto", u"whitewater",
      u"rapids", u"canyon", u"mountain"}},
    {{u"snowshoeing", u"cross country skiing"},
     {u"snow", u"ski", u"mountain", u"alaska", u"colorado", u"vermont", u"winter"}},
};

const char16_t* const kMuseumWords[] = {u"wax",     u"maritime", u"transportation",
                                        u"textile", u"shoe",     u"clock",
                                        u"spy",     u"neon",     u"pinball"};

// Matches anywhere in the text, so "hot spring" also finds "hot springs". An empty word list gives
// false.
bool containsAny(const QString& text, Words words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char16_t* word) { return text.contains(QStringView(word)); });
}

} // namespace

QString normalize(const QString& text) {
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            out += c;
        } else if (!out.endsWith(u' ')) {
            // Written only when the output does not already end in a space, so "Whale-Watching &
            // Tours!" becomes "whale watching tours". A leading space can still arise and is
            // trimmed at the end.
            out += u' ';
        }
    }
    return out.trimmed();
}

// Rules can only reject: a choice that no rule and no museum word covers stays, whatever the local
// text says.
bool curatedChoiceHasLocalEvidence(const QString& choice, const QString& normalizedLocalText) {
    const QString normalizedChoice = normalize(choice);
    for (const EvidenceRule& rule : kRules) {
        if (containsAny(normalizedChoice, rule.choiceWords) &&
            !containsAny(normalizedLocalText, rule.signWords)) {
            return false;
        }
    }
    for (const char16_t* word : kMuseumWords) {
        // The choice must contain the whole phrase, but the local text only the word: "Spy Museum"
        // stays if a nearby label is "Spy Shop".
        const QString phrase = QStringView(word).toString() + QStringLiteral(" museum");
        if (normalizedChoice.contains(phrase) && !normalizedLocalText.contains(QStringView(word))) {
            return false;
        }
    }
    return true;
}

} // namespace adventure_evidence

QStringList refineCuratedAdventureChoices(const QStringList& curatedChoices,
                                          const QString& destination,
                                          const std::vector<NearbyAdventurePlace>& nearby) {
    QStringList parts{destination};
    for (const NearbyAdventurePlace& place : nearby) {
        parts << place.label << place.category << place.address;
    }
    // Joined with spaces so that the last word of one field does not fuse with the first of the
    // next.
    const QString localText = adventure_evidence::normalize(parts.join(u' '));
    QStringList kept;
    for (const QString& choice : curatedChoices) {
        if (adventure_evidence::curatedChoiceHasLocalEvidence(choice, localText)) {
            kept << choice;
        }
    }
    return kept;
}

QStringList blendAdventureChoices(const QStringList& curatedChoices,
                                  const std::vector<NearbyAdventurePlace>& nearby,
                                  double nearbyShare) {
    QStringList result;
    QSet<QString> taken;
    const auto offer = [&](const QString& label) {
        const QString trimmed = label.trimmed();
        if (trimmed.isEmpty()) {
            return;
        }
        const QString lower = trimmed.toLower();
        // The first spelling offered wins; a later one that differs only in case is dropped.
        if (!taken.contains(lower)) {
            result << trimmed;
            taken.insert(lower);
        }
    };
    std::size_t leading = 0;
    // A NaN share counts as none rather than poisoning the rounding.
    if (!nearby.empty() && !std::isnan(nearbyShare)) {
        // A share of 0.7 gives 5.6, rounded to 6; with 4 places it is then cut to 4. The clamp
        // keeps the count at 8 or less, so the loop over the leading places needs no check of its
        // own.
        leading =
            std::size_t(std::lround(std::clamp(nearbyShare, 0.0, 1.0) * kMaxAdventureOptions));
    }
    leading = std::min(leading, nearby.size());
    for (std::size_t i = 0; i < leading; ++i) {
        offer(nearby[i].label);
    }
    for (const QString& choice : curatedChoices) {
        if (result.size() >= kMaxAdventureOptions) {
            break;
        }
        offer(choice);
    }
    // Reached with room left only when the curated choices ran out. It starts after the leading
    // places, which were already offered.
    for (std::size_t i = leading; i < nearby.size() && result.size() < kMaxAdventureOptions; ++i) {
        offer(nearby[i].label);
    }
    return result;
}

std::vector<NearbyAdventurePlace>
rankNearbyAdventurePlaces(const std::vector<NearbyAdventurePlace>& places,
                          const QStringList& preferredTags) {
    if (preferredTags.isEmpty()) {
        return places;
    }
    QStringList phrases;
    for (const QString& tag : preferredTags) {
        // "hot_spring" is searched as "hot spring". The place text is lower-cased but the tags are
        // not, so they must come in lower case.
        phrases << QString(tag).replace(u'_', u' ');
    }
    const auto score = [&](const NearbyAdventurePlace& place) {
        const QString text = (place.category + u' ' + place.label).toLower();
        return std::count_if(phrases.cbegin(), phrases.cend(),
                             [&](const QString& phrase) { return text.contains(phrase); });
    };
    std::vector<std::pair<qsizetype, NearbyAdventurePlace>> scored;
    scored.reserve(places.size());
    for (const NearbyAdventurePlace& place : places) {
        scored.emplace_back(score(place), place);
    }
    // Ties keep the incoming order, so any earlier ordering of the places survives within one
    // score.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<NearbyAdventurePlace> ranked;
    ranked.reserve(places.size());
    for (auto& [points, place] : scored) {
        ranked.push_back(std::move(place));
    }
    return ranked;
}

} // namespace velmora
