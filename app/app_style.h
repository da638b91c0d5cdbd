/*
 * Defines the app's fixed look once as compile-time constants and offers the same values to QML as
 * read-only properties. C++ can use the constants without an object, while QML goes through the
 * singleton. Colours reach it through getters that convert the packed value, and sizes, weights,
 * spacings and opacities through member copies. Nothing changes after construction, which is why
 * the properties are CONSTANT and have no change signals.
 */
#pragma once

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Only pointers to these types appear below, so forward declarations are enough; the source file
// includes the full engine header.
class QQmlEngine;
class QJSEngine;

namespace velmora {

// The look every screen inherits from the root view: the dark colour scheme's
// fixed colours, and the shapes of cards, raised buttons, filled text fields,
// app bars, dialogs and sheets. The theme's own colours come from AppTheme.
class AppStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString localeName READ localeName CONSTANT)
    Q_PROPERTY(QColor error READ error CONSTANT)
    Q_PROPERTY(QColor onError READ onError CONSTANT)
    Q_PROPERTY(QColor schemeBackground READ schemeBackground CONSTANT)
    Q_PROPERTY(QColor onBackground READ onBackground CONSTANT)
    Q_PROPERTY(QColor onPrimary READ onPrimary CONSTANT)
    Q_PROPERTY(QColor onSecondary READ onSecondary CONSTANT)
    Q_PROPERTY(QColor onSurface READ onSurface CONSTANT)

    Q_PROPERTY(int appBarTitleSize MEMBER _appBarTitleSize CONSTANT)
    Q_PROPERTY(int appBarTitleWeight MEMBER _appBarTitleWeight CONSTANT)
    Q_PROPERTY(double appBarTitleSpacing MEMBER _appBarTitleSpacing CONSTANT)

    Q_PROPERTY(int cardRadius MEMBER _cardRadius CONSTANT)
    Q_PROPERTY(int cardElevation MEMBER _cardElevation CONSTANT)
    Q_PROPERTY(double cardShadowOpacity MEMBER _cardShadowOpacity CONSTANT)

    Q_PROPERTY(int buttonRadius MEMBER _buttonRadius CONSTANT)
    Q_PROPERTY(int buttonElevation MEMBER _buttonElevation CONSTANT)
    Q_PROPERTY(int buttonPaddingH MEMBER _buttonPaddingH CONSTANT)
    Q_PROPERTY(int buttonPaddingV MEMBER _buttonPaddingV CONSTANT)
    Q_PROPERTY(int buttonLabelSize MEMBER _buttonLabelSize CONSTANT)
    Q_PROPERTY(int buttonLabelWeight MEMBER _buttonLabelWeight CONSTANT)
    Q_PROPERTY(double buttonLabelSpacing MEMBER _buttonLabelSpacing CONSTANT)

    Q_PROPERTY(int fieldRadius MEMBER _fieldRadius CONSTANT)
    Q_PROPERTY(int fieldPaddingH MEMBER _fieldPaddingH CONSTANT)
    Q_PROPERTY(int fieldPaddingV MEMBER _fieldPaddingV CONSTANT)
    Q_PROPERTY(int fieldFocusBorder MEMBER _fieldFocusBorder CONSTANT)

    Q_PROPERTY(int dialogRadius MEMBER _dialogRadius CONSTANT)
    Q_PROPERTY(int sheetRadius MEMBER _sheetRadius CONSTANT)
    Q_PROPERTY(double veilOpacity MEMBER _veilOpacity CONSTANT)
    Q_PROPERTY(int focusRingWidth MEMBER _focusRingWidth CONSTANT)

public:
    // Packed as alpha, red, green, blue: 0xFFCF6679 is alpha FF, red CF, green 66, blue 79. The
    // seven colours here all have alpha FF and are therefore opaque.
    static constexpr QRgb kError = 0xFFCF6679;
    static constexpr QRgb kOnError = 0xFF000000;
    static constexpr QRgb kSchemeBackground = 0xFF121212;
    static constexpr QRgb kOnBackground = 0xFFFFFFFF;
    // Equal to kOnError and kOnSecondary today, but each feeds its own property, so one can change
    // without the others.
    static constexpr QRgb kOnPrimary = 0xFF000000;
    static constexpr QRgb kOnSecondary = 0xFF000000;
    static constexpr QRgb kOnSurface = 0xFFFFFFFF;

    static constexpr int kAppBarTitleSize = 24;
    // Weights follow the usual 100 to 900 font scale, where 700 is bold and 800 extra bold.
    static constexpr int kAppBarTitleWeight = 800;
    static constexpr double kAppBarTitleSpacing = 1.2;

    static constexpr int kCardRadius = 24;
    static constexpr int kCardElevation = 8;
    // Opacities in this class are fractions from 0 to 1, not percentages or 0 to 255 alpha values.
    static constexpr double kCardShadowOpacity = 0.3;

    static constexpr int kButtonRadius = 16;
    static constexpr int kButtonElevation = 4;
    static constexpr int kButtonPaddingH = 32;
    static constexpr int kButtonPaddingV = 16;
    static constexpr int kButtonLabelSize = 18;
    static constexpr int kButtonLabelWeight = 700;
    static constexpr double kButtonLabelSpacing = 1.1;

    static constexpr int kFieldRadius = 16;
    static constexpr int kFieldPaddingH = 20;
    static constexpr int kFieldPaddingV = 16;
    // Has the same value as kFocusRingWidth but is a separate setting, so changing one leaves the
    // other as it is.
    static constexpr int kFieldFocusBorder = 2;

    // Material 3 dialogs round by 28; sheets by 24 at their top corners.
    static constexpr int kDialogRadius = 28;
    static constexpr int kSheetRadius = 24;
    // The veil behind every modal dialog and sheet.
    static constexpr double kVeilOpacity = 0.54;
    static constexpr int kFocusRingWidth = 2;

    explicit AppStyle(QObject* parent = nullptr) : QObject(parent) {}
    // Each call returns a new object; neither argument is used.
    static AppStyle* create(QQmlEngine*, QJSEngine*);

    // The one locale the app supports, also the default for number and date texts.
    static QLocale locale() { return QLocale(QLocale::English, QLocale::UnitedStates); }
    // Yields "en_US", the language and territory form that Qt's locale functions accept by name.
    QString localeName() const { return locale().name(); }
    // fromRgba keeps the alpha byte, whereas the QColor constructor taking a QRgb ignores it. A
    // translucent constant would therefore work here without changing the getters.
    QColor error() const { return QColor::fromRgba(kError); }
    QColor onError() const { return QColor::fromRgba(kOnError); }
    QColor schemeBackground() const { return QColor::fromRgba(kSchemeBackground); }
    QColor onBackground() const { return QColor::fromRgba(kOnBackground); }
    QColor onPrimary() const { return QColor::fromRgba(kOnPrimary); }
    QColor onSecondary() const { return QColor::fromRgba(kOnSecondary); }
    QColor onSurface() const { return QColor::fromRgba(kOnSurface); }

private:
    // Copies of the constants above for QML, which reads properties only.
    int _appBarTitleSize = kAppBarTitleSize;
    // A new value for QML takes three matching parts: the constant, a member initialised from it,
    // and a Q_PROPERTY naming that member. Change the number at the constant only, or C++ and QML
    // will see different values.
    int _appBarTitleWeight = kAppBarTitleWeight;
    double _appBarTitleSpacing = kAppBarTitleSpacing;
    int _cardRadius = kCardRadius;
    int _cardElevation = kCardElevation;
    double _cardShadowOpacity = kCardShadowOpacity;
    int _buttonRadius = kButtonRadius;
    int _buttonElevation = kButtonElevation;
    int _buttonPaddingH = kButtonPaddingH;
    int _buttonPaddingV = kButtonPaddingV;
    int _buttonLabelSize = kButtonLabelSize;
    int _buttonLabelWeight = kButtonLabelWeight;
    double _buttonLabelSpacing = kButtonLabelSpacing;
    int _fieldRadius = kFieldRadius;
    int _fieldPaddingH = kFieldPaddingH;
    int _fieldPaddingV = kFieldPaddingV;
    int _fieldFocusBorder = kFieldFocusBorder;
    int _dialogRadius = kDialogRadius;
    int _sheetRadius = kSheetRadius;
    // At 0.54 the veil lets 46% of what lies behind it show through.
    double _veilOpacity = kVeilOpacity;
    int _focusRingWidth = kFocusRingWidth;
};

} // namespace velmora
