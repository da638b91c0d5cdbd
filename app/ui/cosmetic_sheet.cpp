/*
 * Presents the theme catalogue to QML and carries out a choice. useTheme starts useThemeAsync as a
 * detached task, which waits for the service, logs a success, then refreshes the sheet and shows a
 * message. The sheet may be destroyed during that wait, so the code after it separates work that
 * needs the object from work that does not.
 */
#include "app/ui/cosmetic_sheet.h"

#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/cosmetic_service.h"
#include "app/ui/navigation/navigator.h"

#include <QColor>
#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <exception>

namespace velmora {

CosmeticSheetState::CosmeticSheetState(QObject* parent) : QObject(parent) {
    // A selection made anywhere else also refreshes the tiles and the active id, since both
    // properties notify through themesChanged.
    connect(&CosmeticService::instance(), &CosmeticService::changed, this,
            &CosmeticSheetState::themesChanged);
    const int count = static_cast<int>(CosmeticService::themes().size());
    detach(AnalyticsService::instance().logCosmeticSheetViewed(count), "CosmeticSheet");
}

QString CosmeticSheetState::activeThemeId() const {
    return CosmeticService::instance().selectedThemeId();
}

QVariantList CosmeticSheetState::themes() const {
    const QString active = activeThemeId();
    QVariantList list;
    for (const CosmeticTheme& theme : CosmeticService::themes()) {
        list.append(QVariantMap{
            {QStringLiteral("id"), theme.id},
            {QStringLiteral("name"), theme.name},
            {QStringLiteral("description"), theme.description},
            {QStringLiteral("emoji"), theme.emoji},
            {QStringLiteral("tag"), theme.tag},
            {QStringLiteral("surface"), QColor::fromRgba(theme.surface)},
            {QStringLiteral("primary"), QColor::fromRgba(theme.primary)},
            {QStringLiteral("secondary"), QColor::fromRgba(theme.secondary)},
            {QStringLiteral("tertiary"), QColor::fromRgba(theme.tertiary)},
            {QStringLiteral("highlight"), QColor::fromRgba(theme.highlight)},
            {QStringLiteral("active"), theme.id == active},
        });
    }
    return list;
}

void CosmeticSheetState::useTheme(const QString& id) {
    // The state and id are parameters, not captures: a coroutine copies its parameters into its
    // frame, while captures would die with the temporary lambda.
    detach([](CosmeticSheetState* state, QString themeId) -> QCoro::Task<void> {
        co_await state->useThemeAsync(std::move(themeId));
    }(this, id),
           "CosmeticSheet");
}

QCoro::Task<bool> CosmeticSheetState::useThemeAsync(QString id) {
    const auto& all = CosmeticService::themes();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [&id](const CosmeticTheme& theme) { return theme.id == id; });
    // An unknown id ends here, before the busy count moves or any signal is sent.
    if (found == all.end()) {
        co_return false;
    }
    const CosmeticTheme theme = *found;
    QPointer<CosmeticSheetState> self(this);
    // A count rather than a flag: with two overlapping choices, busy stays true until both have
    // finished.
    ++_pending;
    Q_EMIT busyChanged();
    bool selected = false;
    bool notKept = false;
    try {
        selected = co_await CosmeticService::instance().selectTheme(theme.id);
    } catch (const std::exception& error) {
        notKept = true;
        qWarning().noquote() << "[CosmeticSheet] The theme could not be kept:"
                             << QString::fromUtf8(error.what());
    }
    // Runs before the check on self because it uses only locals and statics, so a choice is logged
    // even when the sheet has closed meanwhile.
    if (selected) {
        detach(AnalyticsService::instance().logCosmeticSelected(theme.id, theme.name, kCosmeticType,
                                                                 kSource),
               "CosmeticSheet");
    }
    // Everything below touches members or emits signals, which needs a living object.
    if (!self) {
        co_return selected;
    }
    --_pending;
    Q_EMIT busyChanged();
    Q_EMIT themesChanged();
    // A false result without an exception shows no message.
    if (selected) {
        Navigator::instance().showSnackBar(theme.name + kSelectedSuffix);
    } else if (notKept) {
        Navigator::instance().showSnackBar(kNotKeptText);
    }
    co_return selected;
}

} // namespace velmora
