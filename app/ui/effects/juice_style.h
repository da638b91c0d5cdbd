/*
 * Serves fixed design numbers and derived colours to QML through one singleton object. The values
 * are static functions behind constant properties, so nothing is stored, nothing is signalled and
 * there is no call order to respect. Fixed colours are properties too, while those that depend on
 * a theme colour are invokable functions that pass it through withAlpha() with their own opacity.
 * A binding on such a function is re-evaluated when a theme property used as its argument changes.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The fixed look of the juice elements and the roll toast: sizes, spacings,
// timings and the colours derived from a theme colour. QML reads them here
// instead of writing numbers of its own.
class JuiceStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(int titleFontSize READ titleFontSize CONSTANT)
    Q_PROPERTY(double titleLetterSpacing READ titleLetterSpacing CONSTANT)
    Q_PROPERTY(double buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(double buttonInnerRadius READ buttonInnerRadius CONSTANT)
    Q_PROPERTY(double buttonRingWidth READ buttonRingWidth CONSTANT)
    Q_PROPERTY(double buttonInsetX READ buttonInsetX CONSTANT)
    Q_PROPERTY(double buttonInsetY READ buttonInsetY CONSTANT)
    Q_PROPERTY(int buttonIconSize READ buttonIconSize CONSTANT)
    Q_PROPERTY(double buttonIconGap READ buttonIconGap CONSTANT)
    Q_PROPERTY(int buttonLabelSize READ buttonLabelSize CONSTANT)
    Q_PROPERTY(double buttonLabelSpacing READ buttonLabelSpacing CONSTANT)
    Q_PROPERTY(double buttonShadowBlur READ buttonShadowBlur CONSTANT)
    Q_PROPERTY(double buttonShadowSpread READ buttonShadowSpread CONSTANT)
    Q_PROPERTY(int buttonPressMs READ buttonPressMs CONSTANT)
    Q_PROPERTY(int resultSwitchMs READ resultSwitchMs CONSTANT)
    Q_PROPERTY(double resultEnterScale READ resultEnterScale CONSTANT)
    Q_PROPERTY(double resultGlowBlur READ resultGlowBlur CONSTANT)
    Q_PROPERTY(double resultDropBlur READ resultDropBlur CONSTANT)
    Q_PROPERTY(double resultDropOffset READ resultDropOffset CONSTANT)
    Q_PROPERTY(int toastInMs READ toastInMs CONSTANT)
    Q_PROPERTY(int toastOutMs READ toastOutMs CONSTANT)
    Q_PROPERTY(double toastEnterScale READ toastEnterScale CONSTANT)
    Q_PROPERTY(double toastInsetX READ toastInsetX CONSTANT)
    Q_PROPERTY(double toastInsetY READ toastInsetY CONSTANT)
    Q_PROPERTY(int toastFontSize READ toastFontSize CONSTANT)
    Q_PROPERTY(double toastShadowBlur READ toastShadowBlur CONSTANT)
    Q_PROPERTY(double toastShadowSpread READ toastShadowSpread CONSTANT)

    Q_PROPERTY(QColor buttonInnerFill READ buttonInnerFill CONSTANT)
    Q_PROPERTY(QColor toastFill READ toastFill CONSTANT)

public:
    // The QML engine creates the singleton itself, so the constructor has to stay callable without
    // arguments.
    explicit JuiceStyle(QObject* parent = nullptr) : QObject(parent) {}

    // Static and constexpr, so C++ can use the same number at compile time without an instance.
    // The properties are CONSTANT, so QML is not told of a change: a value that varies at run time
    // would need a notify signal.
    static constexpr int titleFontSize() { return 19; }
    static constexpr double titleLetterSpacing() { return 3.2; }
    static constexpr double buttonRadius() { return 28.0; }
    // One less than buttonRadius(), but written as its own number, so a change to one does not
    // carry over to the other.
    static constexpr double buttonInnerRadius() { return 27.0; }
    static constexpr double buttonRingWidth() { return 1.8; }
    static constexpr double buttonInsetX() { return 24.0; }
    static constexpr double buttonInsetY() { return 13.0; }
    static constexpr int buttonIconSize() { return 19; }
    static constexpr double buttonIconGap() { return 9.0; }
    static constexpr int buttonLabelSize() { return 16; }
    static constexpr double buttonLabelSpacing() { return 0.4; }
    static constexpr double buttonShadowBlur() { return 18.0; }
    static constexpr double buttonShadowSpread() { return 1.0; }
    static constexpr int buttonPressMs() { return 90; }
    // Equals the default duration of ImpactBurst, though nothing ties the two together.
    static constexpr int resultSwitchMs() { return 520; }
    static constexpr double resultEnterScale() { return 0.55; }
    static constexpr double resultGlowBlur() { return 18.0; }
    static constexpr double resultDropBlur() { return 4.0; }
    static constexpr double resultDropOffset() { return 2.0; }
    static constexpr int toastInMs() { return 180; }
    static constexpr int toastOutMs() { return 140; }
    static constexpr double toastEnterScale() { return 0.88; }
    static constexpr double toastInsetX() { return 14.0; }
    static constexpr double toastInsetY() { return 8.0; }
    static constexpr int toastFontSize() { return 15; }
    static constexpr double toastShadowBlur() { return 16.0; }
    static constexpr double toastShadowSpread() { return 1.0; }


    // fromRgba() reads the number as alpha, red, green, blue, so the leading E6 is the alpha, 230
    // of 255 or about 0.9. fromRgb() would drop it and give an opaque fill.
    static QColor buttonInnerFill() { return QColor::fromRgba(0xE6161A22); }
    // Black that lets 18 percent of what lies behind show through.
    static QColor toastFill() { return QColor::fromRgbF(0.0F, 0.0F, 0.0F, 0.82F); }

    // `color` with its alpha replaced.
    Q_INVOKABLE static QColor withAlpha(const QColor& color, double alpha);
    // The title's gradient ends in the accent at 0.85.
    Q_INVOKABLE static QColor titleShade(const QColor& accent) { return withAlpha(accent, 0.85); }
    // The given alpha is replaced, not scaled: a glow at 0.5 comes out at 0.95, not 0.475.
    Q_INVOKABLE static QColor resultGlow(const QColor& glow) { return withAlpha(glow, 0.95); }
    Q_INVOKABLE static QColor toastBorder(const QColor& accent) { return withAlpha(accent, 0.72); }
    Q_INVOKABLE static QColor toastShadow(const QColor& accent) { return withAlpha(accent, 0.26); }
};

} // namespace velmora
