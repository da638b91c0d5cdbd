/*
 * Backs the home page: it hands the cards to QML, lays out the grid, opens pages and prepares the
 * app's own share card. Sizes flow in from QML through setters, which recompute and signal only
 * when a value differs. The account flag is a cached copy of whether a stored account exists, read
 * at construction and again when the app resumes or the account page closes. Cards are addressed
 * by their position in homeCards(), both for tints and for opening.
 */
#include "app/home/home_screen_state.h"

#include "app/account/app_platform.h"
#include "app/platform/detached_task.h"
#include "app/services/cosmetic_service.h"
#include "app/services/share_card_service.h"
#include "app/ui/navigation/navigator.h"
#include "app/ui/share/share_context_for_item.h"
#include "engine/platform_settings.h"

#include <velmora/build_settings.h>

#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QScreen>
#include <QVariantMap>

namespace velmora {

HomeScreenState::HomeScreenState(QObject* parent)
    : QObject(parent), _hasRecoverableAccount(hasAppPlatformStoredAccount()) {
    // The stored account can change while the app is in the background, so it is looked up again
    // on resume. Passing `this` as the context ends both connections when this object is
    // destroyed.
    connect(&engine::PlatformSettings::instance(), &engine::PlatformSettings::lifecycleStateChanged,
            this, [this](engine::LifecycleState state) {
                if (state == engine::LifecycleState::Resumed) {
                    refreshAccountState();
                }
            });
    connect(&CosmeticService::instance(), &CosmeticService::changed, this,
            &HomeScreenState::shareChanged);
}

QVariantList HomeScreenState::cards() const {
    QVariantList list;
    int index = 0;
    for (const HomeCard& card : homeCards()) {
        // The index handed out here is the one that cardTint and openCard expect back.
        list.append(QVariantMap{
            {QStringLiteral("index"), index++},
            {QStringLiteral("key"), card.key},
            {QStringLiteral("title"), card.title},
            {QStringLiteral("subtitle"), card.subtitle},
            {QStringLiteral("emoji"), card.emoji},
            {QStringLiteral("icon"), card.icon},
            {QStringLiteral("description"), card.description},
            {QStringLiteral("infoLabel"), homeCardInfoLabel(card)},
        });
    }
    return list;
}

QString HomeScreenState::motto() { return QString::fromUtf8(build::kMotto); }
QString HomeScreenState::versionText() {
    return QStringLiteral("Version ") + QString::fromUtf8(build::kVersion);
}

void HomeScreenState::setPageWidth(double width) {
    if (width == _pageWidth) {
        return;
    }
    _pageWidth = width;
    Q_EMIT pageWidthChanged();
}

// Width and height arrive separately, so a resize that changes both computes the grid twice, the
// first time with one old value.
void HomeScreenState::setGridWidth(double width) {
    if (width != _gridWidth) {
        _gridWidth = width;
        updateGrid();
    }
}

void HomeScreenState::setGridHeight(double height) {
    if (height != _gridHeight) {
        _gridHeight = height;
        updateGrid();
    }
}

void HomeScreenState::updateGrid() {
    _grid = HomeGridLayout::compute(_gridWidth, _gridHeight);
    Q_EMIT gridChanged();
}

QString HomeScreenState::accountLabel() const {
    return _hasRecoverableAccount ? QStringLiteral("Account") : QStringLiteral("Sign in");
}

QString HomeScreenState::accountIcon() const {
    return _hasRecoverableAccount ? QStringLiteral("manage_accounts")
                                  : QStringLiteral("account_circle");
}

// Signals only on a real change, so frequent calls do not make QML read the label and icon again.
void HomeScreenState::refreshAccountState() {
    const bool stored = hasAppPlatformStoredAccount();
    if (stored != _hasRecoverableAccount) {
        _hasRecoverableAccount = stored;
        Q_EMIT accountChanged();
    }
}

// Works as a gate: only the caller that gets true may open the sheet, and it has to call
// endThemeSheet afterwards, or later requests keep getting false. A second end does nothing.
bool HomeScreenState::beginThemeSheet() {
    if (_themeSheetOpen) {
        return false;
    }
    _themeSheetOpen = true;
    Q_EMIT themeSheetOpenChanged();
    return true;
}

void HomeScreenState::endThemeSheet() {
    if (_themeSheetOpen) {
        _themeSheetOpen = false;
        Q_EMIT themeSheetOpenChanged();
    }
}

HomeCardTint HomeScreenState::cardTint(int index, const QColor& primary, const QColor& secondary,
                                       const QColor& tertiary) const {
    const auto& all = homeCards();
    // The size is cast to int because comparing a negative index with an unsigned size would turn
    // it into a huge number. An index outside the table gives a tint of invalid colours.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return {};
    }
    return HomeCardTint::of(all[static_cast<std::size_t>(index)], primary, secondary, tertiary);
}

bool HomeScreenState::openCard(int index) {
    const auto& all = homeCards();
    if (index < 0 || index >= static_cast<int>(all.size())) {
        return false;
    }
    // Each mode pushes its full-screen page here once it is built.
    switch (all[static_cast<std::size_t>(index)].mode) {
    // The result tells whether a page was really pushed: a null route from the navigator becomes
    // false. The switch names each mode without a default, so compilers can warn when a new one is
    // added.
    case HomeMode::CoinFlip:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/coin/CoinFlipScreen.qml")) != nullptr;
    case HomeMode::SnapDecide:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/SnapDecideScreen.qml")) != nullptr;
    case HomeMode::Wheel:
        // The wheel page also receives an initial "mode" value, which the other pages here do not.
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/WheelScreen.qml"),
                   {{QStringLiteral("mode"), QStringLiteral("wheel")}}) != nullptr;
    case HomeMode::Adventure:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/adventure/AdventureScreen.qml")) != nullptr;
    case HomeMode::Dice:
        break;
    case HomeMode::Duel:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/duel/DuelScreen.qml")) != nullptr;
    case HomeMode::Bracket:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/bracket/BracketScreen.qml")) != nullptr;
    case HomeMode::TimeWasters:
        return Navigator::instance().push(
                   QStringLiteral("qrc:/qt/qml/Velmora/App/minigames/TimeWastersScreen.qml")) != nullptr;
    }
    return false;
}

bool HomeScreenState::openAccount() {
    // True means the page has opened, not that anyone signed in; that result shows up later
    // through accountChanged.
    PageRoute* route = Navigator::instance().push(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/account/AccountScreen.qml")));
    if (!route) {
        return false;
    }
    // The page may have signed in or out: read the flag again once it closes.
    QPointer<HomeScreenState> self(this);
    connect(route, &PageRoute::completed, this, [self] {
        if (self) {
            self->refreshAccountState();
        }
    });
    return true;
}

QString HomeScreenState::shareEyebrow() const { return CosmeticService::instance().activeTheme().name; }

// Order matters to the share card's colour list: primary first, then tertiary, both from the theme
// active at the time of the call.
QVariantList HomeScreenState::shareColors() const {
    const CosmeticTheme& theme = CosmeticService::instance().activeTheme();
    return {QColor::fromRgba(theme.primary), QColor::fromRgba(theme.tertiary)};
}

ShareRequest HomeScreenState::productShareRequest() const {
    ShareRequest request;
    for (const QVariant& color : shareColors()) {
        request.colors << color.value<QColor>();
    }
    request.result = motto();
    request.detail = kShareDetail;
    request.eyebrow = shareEyebrow();
    request.title = kShareTitle;
    return request;
}

void HomeScreenState::shareProduct(QQuickItem* context) {
    // The context is worked out from the item right away, before the task begins, so the task
    // itself never uses the item pointer.
    ShareContext share = shareContextForItem(context);
    // The lambda captures nothing and takes its data as parameters. Parameters are moved into the
    // coroutine's frame and live through the wait, while captures would vanish with the temporary
    // lambda at the end of this statement.
    detach([](ShareContext context, ShareRequest request) -> QCoro::Task<void> {
        co_await ShareCardService::instance().shareResult(std::move(context), std::move(request));
    }(std::move(share), productShareRequest()),
           "Share");
}

} // namespace velmora
