#pragma once

#include "app/services/cosmetic_theme.h"

#include <QCoroTask>
#include <QObject>

namespace velmora {

// The theme catalogue and the selected theme, kept under
// `cosmetic_selected_theme`. Emits changed() on every selection and load.
class CosmeticService : public QObject {
    Q_OBJECT

public:
    static inline const QString kSelectedThemeKey = QStringLiteral("cosmetic_selected_theme");

    static CosmeticService& instance();
    // Tests put their own service in place; nullptr restores the process-wide one.
    static void setInstance(CosmeticService* service);

    CosmeticService() = default;

    static const std::vector<CosmeticTheme>& themes() { return cosmeticThemes(); }
    static const CosmeticTheme& themeById(const QString& id);

    QCoro::Task<void> initialize();
    bool isLoaded() const { return _loaded; }
    const CosmeticTheme& activeTheme() const { return themeById(_selectedId); }
    QString selectedThemeId() const { return activeTheme().id; }
    // Holds the id at once, writes it, then notifies. Unknown ids are stored as
    // given. A failed write still notifies (the id stays selected for this run)
    // and then reaches the caller.
    QCoro::Task<bool> selectTheme(QString id);

Q_SIGNALS:
    void changed();

private:
    bool _loaded = false;
    QString _selectedId = QStringLiteral("classic");
};

} // namespace velmora
