/*
 * Blends nine colours from one theme to the next. When the service signals a change,
 * onThemeChanged takes the colours now shown as the start and the new theme's as the end, then
 * runs a 0 to 1 animation. Each value it yields rewrites _current, which the getters read, and
 * emits colorsChanged.
 */
#include "app/app_theme.h"

#include "app/services/cosmetic_service.h"
#include "app/ui/color_mix.h"

#include <QQmlEngine>

namespace velmora {

AppTheme::AppTheme(CosmeticService& service, QObject* parent)
    : QObject(parent), _service(service) {
    _current = _to = _from = colorsOf(service.activeTheme());
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setDuration(kTransitionMs);
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double t = value.toDouble();
        for (std::size_t i = 0; i < _current.size(); ++i) {
            _current[i] = mix(_from[i], _to[i], t);
        }
        Q_EMIT colorsChanged();
    });
    connect(&service, &CosmeticService::changed, this, &AppTheme::onThemeChanged);
}

AppTheme* AppTheme::create(QQmlEngine* engine, QJSEngine*) {
    // One theme per engine, gone with it.
    auto* theme = new AppTheme(CosmeticService::instance(), engine);
    // The engine is the QObject parent and deletes the theme; CppOwnership keeps the QML side from
    // claiming it too.
    QQmlEngine::setObjectOwnership(theme, QQmlEngine::CppOwnership);
    return theme;
}

QString AppTheme::themeId() const { return _service.activeTheme().id; }
QString AppTheme::themeName() const { return _service.activeTheme().name; }
bool AppTheme::isTransitioning() const {
    return _animation.state() == QAbstractAnimation::Running;
}

QColor AppTheme::mix(const QColor& from, const QColor& to, double t) {
    return mixColors(from, to, t);
}

AppTheme::Colors AppTheme::colorsOf(const CosmeticTheme& theme) {
    // The order here is the index order the getters use. fromRgba keeps the alpha byte.
    return {QColor::fromRgba(theme.background), QColor::fromRgba(theme.primary),
            QColor::fromRgba(theme.secondary),  QColor::fromRgba(theme.tertiary),
            QColor::fromRgba(theme.surface),    QColor::fromRgba(theme.highlight),
            QColor::fromRgba(theme.muted),      QColor::fromRgba(theme.panel),
            QColor::fromRgba(theme.deep)};
}

void AppTheme::onThemeChanged() {
    // Starting from the shown colours rather than the old theme's avoids a jump when a change
    // arrives mid-blend.
    _from = _current;
    _to = colorsOf(_service.activeTheme());
    Q_EMIT themeChanged();
    // start() does nothing on a running animation, so stop first to begin again at 0.
    _animation.stop();
    _animation.start();
}

} // namespace velmora
