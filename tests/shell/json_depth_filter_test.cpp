/*
 * Feeds JSON texts to dropTooDeepMembers and compares the result byte for byte, then hands one
 * filtered text to Qt's JSON reader. The expectations fix two rules: a member nested too deep goes
 * together with its separating comma, and what stays keeps its spelling and spacing.
 */
#include "shell/plugins/json_depth_filter.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace velmora::shell {
namespace {

// For example, nested(2) gives [[1]], so the argument is exactly the number of array levels.
QByteArray nested(int depth) {
    return QByteArray(depth, '[') + "1" + QByteArray(depth, ']');
}

TEST(JsonDepthFilter, DropsOnlyTheTooDeepMembers) {
    const int limit = kMaxPreferencesJsonDepth;
    struct Case {
        QByteArray text;
        QByteArray expected;
    };
    const Case cases[] = {
        // The object is one level, so a member may hold limit - 1 more.
        {R"({"a":)" + nested(limit - 1) + "}", R"({"a":)" + nested(limit - 1) + "}"},
        {R"({"a":)" + nested(limit) + R"(,"b":"x"})", R"({"b":"x"})"},
        {R"({ "b" : "x", "a":)" + nested(100000) + R"(, "c":{"d":"[[[["}} )",
         R"({ "b" : "x", "c":{"d":"[[[["}} )"},
        {R"({"q\"{[":)" + nested(limit) + "}", "{}"},
        // Not an object, unterminated, or nothing too deep: left to the reader.
        {nested(100000), nested(100000)},
        {R"({"a":)" + nested(limit), R"({"a":)" + nested(limit)},
        {R"({"a":1})", R"({"a":1})"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dropTooDeepMembers(c.text), c.expected) << c.text.left(40).toStdString();
    }
}

TEST(JsonDepthFilter, WhatItKeepsReadsAsJson) {
    // The deep member sits between two good ones, so a leftover or doubled comma would show as a
    // parse error.
    const QByteArray text = QByteArray(R"({"theme":"dusk","bad":)") + nested(5000) + R"(,"sound":true})";
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(dropTooDeepMembers(text), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted, hence sound before theme.
    EXPECT_EQ(document.object().keys(), (QStringList{"sound", "theme"}));
}

} // namespace
} // namespace velmora::shell
