#pragma once

#include "app/home/screen_harness.h"

#include <QDir>
#include <QFile>
#include <QPoint>

#include <nlohmann/json.hpp>

namespace velmora::testing {

// The centre of a named item once it shows, in window coordinates; (-1, -1)
// when it never does.
inline QPoint centreOfShown(ScreenHarness& harness, const QString& name) {
    QQuickItem* item = nullptr;
    harness.waitUntil([&] { return (item = harness.visibleItem(name)) != nullptr; });
    return item ? ScreenHarness::windowRect(item).center().toPoint() : QPoint(-1, -1);
}

// The history entries the program stored in its configuration folder, newest first.
inline nlohmann::json storedHistory(const QString& configHome) {
    QFile file(QDir(configHome).filePath(QStringLiteral("Velmora/Velmora/preferences.json")));
    if (!file.open(QIODevice::ReadOnly)) {
        return nlohmann::json::array();
    }
    const auto prefs = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!prefs.is_object() || !prefs.contains("history_entries")) {
        return nlohmann::json::array();
    }
    const auto& value = prefs["history_entries"];
    auto entries = value.is_string() ? nlohmann::json::parse(value.get<std::string>(), nullptr, false) : value;
    return entries.is_array() ? entries : nlohmann::json::array();
}

} // namespace velmora::testing
