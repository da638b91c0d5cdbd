/*
 * Checks a JSON parser that limits nesting and an integer reader that yields a value only when it
 * is whole and within the caller's range. Texts are generated around the depth limit and the
 * results compared with what the plain library parser gives. A text that is refused comes back as
 * the discarded value, while the dropping mode removes just the top-level elements that go too
 * deep. Broken syntax is refused in both modes.
 */
#include "app/platform/bounded_json.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

using nlohmann::ordered_json;

// A depth of 2 gives [[1]]. A scalar core adds no level of its own.
std::string nested(int depth, const std::string& core = "1") {
    return std::string(std::size_t(depth), '[') + core + std::string(std::size_t(depth), ']');
}

TEST(BoundedJson, TheBoundIsExactAndAnyDepthParsesWithoutRecursing) {
    EXPECT_EQ(parseBoundedJson(nested(kMaxJsonDepth)), ordered_json::parse(nested(kMaxJsonDepth)));
    // One level too many tests the edge, and a million levels would exhaust the stack of a parser
    // that recurses.
    for (const int depth : {kMaxJsonDepth + 1, 1000000}) {
        EXPECT_TRUE(parseBoundedJson(nested(depth)).is_discarded()) << depth;
        // Only the one element is lost.
        EXPECT_EQ(parseBoundedJson(nested(depth), TooDeepJson::dropTopLevelElement),
                  ordered_json::array())
            << depth;
    }
    // Objects count as much as arrays.
    std::string objects;
    // The loop includes the bound itself, so it opens one object more than allowed, matched by the
    // same number of closing braces.
    for (int i = 0; i <= kMaxJsonDepth; ++i) {
        objects += R"({"a":)";
    }
    objects += "1" + std::string(kMaxJsonDepth + 1, '}');
    EXPECT_TRUE(parseBoundedJson(objects).is_discarded());
    // Server replies are held to their own, tighter bound.
    const auto reply = [](int depth) {
        return parseBoundedJson(nested(depth), TooDeepJson::rejectDocument, kMaxReceivedJsonDepth);
    };
    EXPECT_EQ(reply(kMaxReceivedJsonDepth), ordered_json::parse(nested(kMaxReceivedJsonDepth)));
    EXPECT_TRUE(reply(kMaxReceivedJsonDepth + 1).is_discarded());
}

TEST(BoundedJson, DropTopLevelElementKeepsTheNeighbours) {
    // Exactly at the bound when it stands alone, so a single enclosing array or object pushes it
    // over.
    const std::string deep = nested(kMaxJsonDepth);
    struct Case {
        std::string text;
        const char* expected; // JSON, or nullptr for the discarded value
    };
    const Case cases[] = {
        {"[1," + deep + R"(,{"a":)" + deep + R"(},{"b":2}])", R"([1,{"b":2}])"},
        {"[[" + deep + "],[3]]", "[[3]]"},
        {R"({"x":)" + deep + R"(,"y":{"z":)" + deep + R"(},"w":[)" + deep + R"(],"v":4})",
         R"({"v":4})"},
        {"[" + deep + ",", nullptr},
        {"[1]trailing", nullptr},
    };
    for (const Case& c : cases) {
        const ordered_json parsed = parseBoundedJson(c.text, TooDeepJson::dropTopLevelElement);
        if (c.expected == nullptr) {
            EXPECT_TRUE(parsed.is_discarded()) << c.text.substr(0, 20);
        } else {
            EXPECT_EQ(parsed, ordered_json::parse(c.expected)) << c.expected;
        }
        // Under the default rule one deep value invalidates everything.
        EXPECT_TRUE(parseBoundedJson(c.text).is_discarded());
    }
    // Keys keep their written order, b before a, where a sorted object would swap them.
    EXPECT_EQ(parseBoundedJson(R"({"b":1,"a":[2]})").dump(), R"({"b":1,"a":[2]})");
}

TEST(BoundedJson, IntegersAreIntegralAndInRangeOrNothing) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* json;
        std::int64_t min;
        std::int64_t max;
        std::optional<std::int64_t> expected;
    };
    // A number written with a fraction or exponent passes if its value is whole, so 1.7e9 gives
    // 1700000000. As a double, 9.223372036854775807e18 rounds up to 2^63, one above the maximum,
    // and gives nothing, while -2^63 is exact and passes.
    const Case cases[] = {
        {"42", 0, 100, 42},
        {"-7", kMin, kMax, -7},
        {"1.7e9", 0, kMax, 1700000000},
        {"100.0", 0, 100, 100},
        {"101", 0, 100, std::nullopt},
        {"-1", 0, 100, std::nullopt},
        {"1.5", kMin, kMax, std::nullopt},
        {"1e300", kMin, kMax, std::nullopt},
        {"-1e300", kMin, kMax, std::nullopt},
        {"9223372036854775807", kMin, kMax, kMax},
        {"9223372036854775808", kMin, kMax, std::nullopt},
        {"18446744073709551615", kMin, kMax, std::nullopt},
        {"9.223372036854775807e18", kMin, kMax, std::nullopt},
        {"-9.223372036854775808e18", kMin, kMax, kMin},
        {R"("5")", kMin, kMax, std::nullopt},
        {"true", kMin, kMax, std::nullopt},
        {"null", kMin, kMax, std::nullopt},
        {"[5]", kMin, kMax, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boundedJsonInteger(ordered_json::parse(c.json), c.min, c.max), c.expected)
            << c.json;
    }
}

} // namespace
} // namespace velmora
