/*
 * Offers the active theme to QML as a singleton whose getters read one array, _current, by fixed
 * index. The id and name switch at once and notify through themeChanged, while the colours drift
 * and notify through colorsChanged at every animation step.
 */
#pragma once

#include "app/services/cosmetic_theme.h"

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

#include <array>

class QQmlEngine;
class QJSEngine;

namespace velmora {

class CosmeticService;

// The active theme's colours for every view. A theme change moves all of them
// to the new theme over 200 ms, so every open page re-colours together.
class AppTheme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString themeId READ themeId NOTIFY themeChanged)
    Q_PROPERTY(QString themeName READ themeName NOTIFY themeChanged)
    Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
    Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
    Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY colorsChanged)
    Q_PROPERTY(QColor muted READ muted NOTIFY colorsChanged)
    Q_PROPERTY(QColor panel READ panel NOTIFY colorsChanged)
    Q_PROPERTY(QColor deep READ deep NOTIFY colorsChanged)
    Q_PROPERTY(int transitionMs READ transitionMs CONSTANT)

public:
    static constexpr int kTransitionMs = 200;

    explicit AppTheme(CosmeticService& service, QObject* parent = nullptr);
    static AppTheme* create(QQmlEngine*, QJSEngine*);

    QString themeId() const;
    QString themeName() const;
    // Indices 0 to 8 must match the order in which colorsOf fills the array; a swap there would
    // compile and show the wrong colours.
    QColor background() const { return _current[0]; }
    QColor primary() const { return _current[1]; }
    QColor secondary() const { return _current[2]; }
    QColor tertiary() const { return _current[3]; }
    QColor surface() const { return _current[4]; }
    QColor highlight() const { return _current[5]; }
    QColor muted() const { return _current[6]; }
    QColor panel() const { return _current[7]; }
    QColor deep() const { return _current[8]; }
    int transitionMs() const { return kTransitionMs; }
    // Still false inside a themeChanged handler when no earlier blend is running, because
    // onThemeChanged emits before it starts the animation.
    bool isTransitioning() const;

    // Blend of two colours, t in [0, 1], channel by channel in sRGB (see mixColors).
    static QColor mix(const QColor& from, const QColor& to, double t);

Q_SIGNALS:
    void themeChanged();
    void colorsChanged();

private:
    using Colors = std::array<QColor, 9>;
    static Colors colorsOf(const CosmeticTheme& theme);
    void onThemeChanged();

    // Held by reference, so the service must outlive the theme.
    CosmeticService& _service;
    Colors _from{};
    Colors _to{};
    Colors _current{};
    // Declared after the arrays its callback reads and writes, so it is destroyed before them.
    QVariantAnimation _animation;
};

} // namespace velmora
