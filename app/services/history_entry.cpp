/*
 * Reads typed views out of a stored JSON entry and derives its content-based id. The accessors
 * tolerate missing or mistyped fields, and computeId() reduces the fields to text before hashing
 * their canonical JSON, so the id depends on content and not on stored key order.
 */
#include "app/services/history_entry.h"

#include "app/services/history_canonical_json.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

// The number 5 and the string "5" both yield 5, so they also lead to the same id.
std::string historyTextForm(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    return canonicalJson(value);
}

// A missing key and a non-string value both read as empty text, so callers can't tell them apart.
QString HistoryEntry::stringField(const char* key) const {
    const auto it = _fields.find(key);
    if (it == _fields.end() || !it->is_string()) {
        return {};
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QStringList> HistoryEntry::options() const {
    const auto it = _fields.find("options");
    if (it == _fields.end() || !it->is_array()) {
        return std::nullopt;
    }
    QStringList options;
    for (const auto& element : *it) {
        options << QString::fromStdString(historyTextForm(element));
    }
    return options;
}

QVariantMap HistoryEntry::toVariantMap() const {
    // nlohmann already writes valid UTF-8 for what it parsed, so this round
    // trip cannot fail; QVariantMap sorts keys, which views do not mind.
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(_fields.dump()));
    return document.object().toVariantMap();
}

QString HistoryEntry::computeId(const nlohmann::ordered_json& fields) {
    // Filled in a fixed order, since the digest covers the bytes. A missing field counts as an
    // empty string.
    nlohmann::ordered_json digestInput = nlohmann::ordered_json::object();
    for (const char* key : {"type", "result", "timestamp"}) {
        const auto it = fields.find(key);
        digestInput[key] = it == fields.end() ? std::string() : historyTextForm(*it);
    }
    // An empty list still adds "options":[], so its id differs from that of an entry without
    // options.
    if (const auto it = fields.find("options"); it != fields.end() && it->is_array()) {
        auto options = nlohmann::ordered_json::array();
        for (const auto& element : *it) {
            options.push_back(historyTextForm(element));
        }
        digestInput["options"] = std::move(options);
    }
    const std::string text = canonicalJson(digestInput);
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(text.data(), qsizetype(text.size())), QCryptographicHash::Sha256);
    return kIdPrefix + QString::fromLatin1(digest.toHex());
}

} // namespace velmora
