#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <optional>

namespace velmora {

// One stored decision: the entry object as it lies in the store, keys in
// their stored order ("type", "result", "timestamp", optional "options",
// "id", and whatever else an older writer left there).
class HistoryEntry {
public:
    static inline const QString kIdPrefix = QStringLiteral("history-v1-");

    explicit HistoryEntry(nlohmann::ordered_json fields) : _fields(std::move(fields)) {}

    const nlohmann::ordered_json& fields() const { return _fields; }

    QString type() const { return stringField("type"); }
    QString result() const { return stringField("result"); }
    QString timestamp() const { return stringField("timestamp"); }
    QString id() const { return stringField("id"); }
    // The option texts when "options" is a list; absent otherwise.
    std::optional<QStringList> options() const;

    // Every stored key with its value, for the views.
    QVariantMap toVariantMap() const;

    // "history-v1-" + lowercase hex SHA-256 of the compact JSON of
    // {"type","result","timestamp"[,"options"]} built from the text forms of
    // the fields; "id" itself never enters it.
    static QString computeId(const nlohmann::ordered_json& fields);

    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;

private:
    QString stringField(const char* key) const;

    nlohmann::ordered_json _fields;
};

// The text form of a stored value: a string as it is, anything else as JSON.
std::string historyTextForm(const nlohmann::ordered_json& value);

} // namespace velmora
