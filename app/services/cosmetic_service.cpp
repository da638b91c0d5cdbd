#include "app/services/cosmetic_service.h"

#include "app/platform/preferences_store.h"

#include <QPointer>

namespace velmora {
namespace {
CosmeticService* gOverride = nullptr;
}

CosmeticService& CosmeticService::instance() {
    if (gOverride != nullptr) {
        return *gOverride;
    }
    static CosmeticService service;
    return service;
}

void CosmeticService::setInstance(CosmeticService* service) { gOverride = service; }

const CosmeticTheme& CosmeticService::themeById(const QString& id) {
    const auto& all = themes();
    for (const auto& theme : all) {
        if (theme.id == id) {
            return theme;
        }
    }
    return all.front();
}

QCoro::Task<void> CosmeticService::initialize() {
    if (_loaded) {
        co_return;
    }
    QPointer<CosmeticService> self(this);
    const std::optional<QString> stored =
        co_await PreferencesStore::instance().getString(kSelectedThemeKey);
    if (!self || _loaded) {
        co_return;
    }
    QString id = stored.value_or(QStringLiteral("classic"));
    if (themeById(id).id != id) {
        id = QStringLiteral("classic");
    }
    _selectedId = id;
    _loaded = true;
    Q_EMIT changed();
}

QCoro::Task<bool> CosmeticService::selectTheme(QString id) {
    QPointer<CosmeticService> self(this);
    _selectedId = id;
    // The selection holds for this run even when it cannot be kept, so every
    // listener hears of it and the sheet never marks a theme the app does not show.
    try {
        co_await PreferencesStore::instance().setString(kSelectedThemeKey, id);
    } catch (...) {
        if (self) {
            Q_EMIT changed();
        }
        throw;
    }
    if (self) {
        Q_EMIT changed();
    }
    co_return true;
}

} // namespace velmora
