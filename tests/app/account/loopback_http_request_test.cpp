/*
 * Tests the two stages that a browser's redirect passes on its way back to the program. The parser
 * turns raw bytes into a request or a status saying why it can't, and the callback check then
 * gives a verdict on the parsed request. Both stages are driven by tables of named byte strings,
 * so a failure prints the name of its case. The second test insists that each request parses,
 * which keeps the two stages apart.
 */
#include "app/account/loopback_callback.h"
#include "app/account/loopback_http_request.h"

#include <gtest/gtest.h>

using velmora::LoopbackCallback;
using velmora::LoopbackHttpRequest;
using Status = LoopbackHttpRequest::Status;
using Verdict = LoopbackCallback::Verdict;

namespace {

const QString kState = "0f8c3a52-9f0e-4e0a-9d5c-1b2c3d4e5f60";

// Extra header lines must bring their own line ends, because only the closing blank line is added
// here. The host line is a parameter so that a case can replace it or leave it out.
QByteArray head(const QByteArray& target, const QByteArray& extraHeaders = {},
                const QByteArray& host = "Host: 127.0.0.1:17545\r\n") {
    return "GET " + target + " HTTP/1.1\r\n" + host + extraHeaders + "\r\n";
}

} // namespace

TEST(LoopbackHttpRequest, ParsesStrictlyAndBoundsTheHead) {
    // An unfinished head is Incomplete only while it is under the cap; the endless one must become
    // TooLarge, or a reader would go on buffering. The 65 short lines come to only 390 bytes, so
    // it is their number that is refused. The control character's literal is split because \x01b
    // would be read as one escape, and the NUL case passes a length because a plain literal would
    // end at the NUL.
    const std::vector<std::tuple<const char*, QByteArray, Status>> cases = {
        {"plain GET", head("/callback?code=a&state=b"), Status::Complete},
        {"HTTP/1.0", "GET /x HTTP/1.0\r\n\r\n", Status::Complete},
        {"not finished", "GET /callback HTTP/1.1\r\nHost: 127.0.0.1", Status::Incomplete},
        {"bare LF line ends", "GET /callback HTTP/1.1\nHost: 127.0.0.1:17545\n\r\n\r\n", Status::Malformed},
        {"bare CR inside a header", head("/callback", "X-A: a\rb\r\n"), Status::Malformed},
        {"folded header", head("/callback", "X-A: a\r\n b\r\n"), Status::Malformed},
        {"space before the colon", head("/callback", "Host : x\r\n"), Status::Malformed},
        {"control character in a value", head("/callback", QByteArray("X-A: a\x01" "b\r\n")), Status::Malformed},
        {"absolute-form target", "GET http://127.0.0.1:17545/callback HTTP/1.1\r\n\r\n", Status::Malformed},
        {"asterisk target", "OPTIONS * HTTP/1.1\r\n\r\n", Status::Malformed},
        {"space in the target", "GET /call back HTTP/1.1\r\n\r\n", Status::Malformed},
        {"non-ASCII target", "GET /caf\xc3\xa9 HTTP/1.1\r\n\r\n", Status::Malformed},
        {"HTTP/2 version", "GET /callback HTTP/2\r\n\r\n", Status::Malformed},
        {"lower-case version", "GET /callback http/1.1\r\n\r\n", Status::Malformed},
        {"extra part in the request line", "GET /callback HTTP/1.1 x\r\n\r\n", Status::Malformed},
        {"signed content length", head("/callback", "Content-Length: +5\r\n"), Status::Malformed},
        {"NUL byte", QByteArray("GET /\0 HTTP/1.1\r\n\r\n", 20), Status::Malformed},
        {"head over the cap", head("/callback?" + QByteArray(LoopbackHttpRequest::kMaxHeadBytes, 'a')), Status::TooLarge},
        {"endless head", "GET /callback HTTP/1.1\r\n" + QByteArray(LoopbackHttpRequest::kMaxHeadBytes, 'a'), Status::TooLarge},
        {"too many header lines", head("/", QByteArray("X: y\r\n").repeated(65)), Status::TooLarge},
    };
    for (const auto& [name, bytes, expected] : cases) {
        // A new request for each case, so nothing parsed earlier can hide a field that was not
        // set.
        LoopbackHttpRequest request;
        EXPECT_EQ(LoopbackHttpRequest::parse(bytes, &request), expected) << name;
    }

    LoopbackHttpRequest request;
    // The query keeps its escapes and loses the fragment, which is only flagged. A length of 0
    // doesn't count as a declared body, and the header is found under its lower-case name.
    ASSERT_EQ(LoopbackHttpRequest::parse(head("/callback?code=a%20b&state=s#frag", "Content-Length: 0\r\n"), &request),
              Status::Complete);
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/callback");
    EXPECT_EQ(request.query, "code=a%20b&state=s");
    EXPECT_TRUE(request.hasFragment);
    EXPECT_FALSE(request.declaresBody);
    EXPECT_EQ(request.headerValues("host"), QList<QByteArray>{"127.0.0.1:17545"});
    // The same request object is used again, so the parse has to turn the body flag from false to
    // true. Transfer-Encoding declares a body without any length.
    ASSERT_EQ(LoopbackHttpRequest::parse(head("/callback", "Transfer-Encoding: chunked\r\n"), &request),
              Status::Complete);
    EXPECT_TRUE(request.declaresBody);
}

TEST(LoopbackCallback, AdmitsOnlyOneWellFormedCallbackWithThisState) {
    const QByteArray state = "state=" + kState.toLatin1();
    // Exactly 2048 characters, the longest code accepted; the next case adds one more and must
    // fail.
    const QByteArray longCode = "code=" + QByteArray(2048, 'c');
    // Refused is kept for access_denied with the right state and no code. A refusal with a wrong
    // state is Invalid, so a foreign request can't pass for the user's own decision. Duplicates
    // are Invalid even when both values are equal, as the repeated state and Host cases show.
    const std::vector<std::tuple<const char*, QByteArray, Verdict>> cases = {
        {"code and state", head("/callback?code=abc&" + state), Verdict::Valid},
        {"all four parameters", head("/callback?code=abc&" + state + "&iss=https%3A%2F%2Fid.test&session_state=x"),
         Verdict::Valid},
        {"2048 character code", head("/callback?" + longCode + "&" + state), Verdict::Valid},
        {"2049 character code", head("/callback?" + longCode + "c&" + state), Verdict::Invalid},
        {"empty code", head("/callback?code=&" + state), Verdict::Invalid},
        {"no code", head("/callback?" + state), Verdict::Invalid},
        {"wrong state", head("/callback?code=abc&state=other"), Verdict::Invalid},
        {"no state", head("/callback?code=abc"), Verdict::Invalid},
        {"duplicate state", head("/callback?code=abc&" + state + "&" + state), Verdict::Invalid},
        {"duplicate code", head("/callback?code=abc&code=def&" + state), Verdict::Invalid},
        {"extra parameter", head("/callback?code=abc&" + state + "&foo=1"), Verdict::Invalid},
        {"broken escape", head("/callback?code=a%zz&" + state), Verdict::Invalid},
        {"fragment", head("/callback?code=abc&" + state + "#x"), Verdict::Invalid},
        {"host localhost", head("/callback?code=abc&" + state, {}, "Host: localhost:17545\r\n"), Verdict::Invalid},
        {"host on another port", head("/callback?code=abc&" + state, {}, "Host: 127.0.0.1:17546\r\n"), Verdict::Invalid},
        {"no host", head("/callback?code=abc&" + state, {}, {}), Verdict::Invalid},
        {"two hosts", head("/callback?code=abc&" + state, "Host: 127.0.0.1:17545\r\n"), Verdict::Invalid},
        {"declared body", head("/callback?code=abc&" + state, "Content-Length: 3\r\n"), Verdict::Invalid},
        {"chunked body", head("/callback?code=abc&" + state, "Transfer-Encoding: chunked\r\n"), Verdict::Invalid},
        {"user refused", head("/callback?error=access_denied&" + state), Verdict::Refused},
        {"user refused with a description", head("/callback?error=access_denied&error_description=no&" + state),
         Verdict::Refused},
        {"refusal with the wrong state", head("/callback?error=access_denied&state=other"), Verdict::Invalid},
        {"refusal carrying a code", head("/callback?error=access_denied&code=abc&" + state), Verdict::Invalid},
        {"other error", head("/callback?error=server_error&" + state), Verdict::Invalid},
    };
    for (const auto& [name, bytes, expected] : cases) {
        LoopbackHttpRequest request;
        // Fatal, because a verdict on a request that did not parse would say nothing about the
        // check.
        ASSERT_EQ(LoopbackHttpRequest::parse(bytes, &request), Status::Complete) << name;
        // The port must equal the one in head's default Host line; the case with 17546 fails for
        // that reason alone.
        EXPECT_EQ(LoopbackCallback::check(request, 17545, kState).verdict, expected) << name;
    }

    // The query is measured as sent: 8192 bytes pass, 8193 do not.
    const QByteArray prefix = "code=abc&" + state + "&session_state=";
    // Both sizes must still parse, so the parser's cap on the head has to stay above this query
    // limit.
    for (const auto& [size, expected] : {std::pair{8192, Verdict::Valid}, std::pair{8193, Verdict::Invalid}}) {
        // The prefix takes 66 bytes (9 for the code, 42 for the state, 15 for the last name), so
        // 8126 or 8127 filler bytes bring the query to the exact size.
        const QByteArray query = prefix + QByteArray(size - prefix.size(), 's');
        LoopbackHttpRequest request;
        ASSERT_EQ(LoopbackHttpRequest::parse(head("/callback?" + query), &request), Status::Complete);
        EXPECT_EQ(LoopbackCallback::check(request, 17545, kState).verdict, expected) << size;
    }
}
