/*
 * Decides whether a parsed loopback request is the callback that this sign-in waits for. The
 * checks go from the Host header and the request's shape to the decoded parameters, and the state
 * must match before a refusal or a code is considered. The query is judged decoded but handed on
 * undecoded.
 */
#include "app/account/loopback_callback.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace velmora {
namespace {

// Strict percent-decoding: a '%' must start two hex digits; '+' stays a plus
// sign, as in every query our provider writes.
std::optional<QByteArray> percentDecoded(const QByteArray& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '%') {
            // Both digits must lie inside the text: "%4" has size 2, so i + 2 >= 2 rejects it,
            // while "%41" has size 3 and passes.
            if (i + 2 >= text.size() || !isxdigit(static_cast<unsigned char>(text.at(i + 1))) ||
                !isxdigit(static_cast<unsigned char>(text.at(i + 2)))) {
                return std::nullopt;
            }
        }
    }
    return QByteArray::fromPercentEncoding(text);
}

// Every parameter once; none when a name repeats or an escape is broken.
std::optional<QHash<QByteArray, QByteArray>> singleParameters(const QByteArray& query) {
    QHash<QByteArray, QByteArray> parameters;
    if (query.isEmpty()) {
        return parameters;
    }
    for (const QByteArray& pair : query.split('&')) {
        // Only the first '=' separates, so "a=b=c" gives a the value "b=c"; a pair without one is
        // a name with an empty value.
        const qsizetype equals = pair.indexOf('=');
        const auto name = percentDecoded(equals >= 0 ? pair.left(equals) : pair);
        const auto value = percentDecoded(equals >= 0 ? pair.mid(equals + 1) : QByteArray());
        // Names are compared after decoding, so "state=x&st%61te=y" counts as a repeat.
        if (!name || !value || parameters.contains(*name)) {
            return std::nullopt;
        }
        parameters.insert(*name, *value);
    }
    return parameters;
}

bool sameState(const QByteArray& sent, const QString& expected) {
    const QByteArray wanted = expected.toUtf8();
    // An empty expected state matches nothing, not even a missing parameter, which arrives here as
    // empty. The sizes must agree first because CRYPTO_memcmp reads the same number of bytes from
    // both.
    return !wanted.isEmpty() && sent.size() == wanted.size() &&
           CRYPTO_memcmp(sent.constData(), wanted.constData(), static_cast<size_t>(sent.size())) == 0;
}

} // namespace

LoopbackCallback LoopbackCallback::check(const LoopbackHttpRequest& request, int port,
                                         const QString& expectedState) {
    LoopbackCallback invalid;
    const QList<QByteArray> hosts = request.headerValues("host");
    if (hosts.size() != 1 || hosts.first() != "127.0.0.1:" + QByteArray::number(port)) {
        return invalid;
    }
    if (request.declaresBody || request.hasFragment || request.query.size() > kMaxQueryBytes) {
        return invalid;
    }
    const auto parameters = singleParameters(request.query);
    if (!parameters || !sameState(parameters->value("state"), expectedState)) {
        return invalid;
    }
    static const QSet<QByteArray> kAllowed{"code", "state", "iss", "session_state"};
    const bool onlyAllowed = std::all_of(parameters->keyBegin(), parameters->keyEnd(),
                                         [](const QByteArray& name) { return kAllowed.contains(name); });
    if (!onlyAllowed) {
        // "error" is not an allowed name, so a refusal always ends up here; further names beside
        // it, such as error_description, do not change the verdict.
        if (!parameters->contains("code") && parameters->value("error") == "access_denied") {
            return {Verdict::Refused, {}};
        }
        return invalid;
    }
    const auto code = parameters->find("code");
    if (code == parameters->end() || code->isEmpty() ||
        QString::fromUtf8(*code).size() > kMaxCodeLength) {
        return invalid;
    }
    return {Verdict::Valid, request.query};
}

} // namespace velmora
