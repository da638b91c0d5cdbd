#pragma once

#include "app/home/home_card.h"
#include "app/home/home_grid_layout.h"

#include "app/services/share_card_service.h"

#include <QColor>
#include <QQuickItem>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// State of the home page: the cards and their grid, the app bar's width
// class, the account button, the theme-sheet guard and the product share.
class HomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList cards READ cards CONSTANT)
    Q_PROPERTY(QString motto READ motto CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY pageWidthChanged)
    Q_PROPERTY(bool usesMoreMenu READ usesMoreMenu NOTIFY pageWidthChanged)
    Q_PROPERTY(double gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridChanged)
    Q_PROPERTY(double gridHeight READ gridHeight WRITE setGridHeight NOTIFY gridChanged)
    Q_PROPERTY(velmora::HomeGridLayout grid READ grid NOTIFY gridChanged)
    Q_PROPERTY(velmora::HomeCardMetrics cardMetrics READ cardMetrics NOTIFY gridChanged)
    Q_PROPERTY(bool hasRecoverableAccount READ hasRecoverableAccount NOTIFY accountChanged)
    Q_PROPERTY(QString accountLabel READ accountLabel NOTIFY accountChanged)
    Q_PROPERTY(QString accountIcon READ accountIcon NOTIFY accountChanged)
    Q_PROPERTY(bool themeSheetOpen READ isThemeSheetOpen NOTIFY themeSheetOpenChanged)
    Q_PROPERTY(QString shareTitle READ shareTitle CONSTANT)
    Q_PROPERTY(QString shareDetail READ shareDetail CONSTANT)
    Q_PROPERTY(QString shareEyebrow READ shareEyebrow NOTIFY shareChanged)
    Q_PROPERTY(QVariantList shareColors READ shareColors NOTIFY shareChanged)

public:
    static inline const QString kShareTitle = QStringLiteral("Velmora");
    static inline const QString kShareDetail =
        QStringLiteral("Coin · Wheel · Dice · Duel · Adventure · Bracket · Games");

    explicit HomeScreenState(QObject* parent = nullptr);

    QVariantList cards() const;
    static QString motto();
    // "Version 1.0.0", for the about sheet.
    static QString versionText();

    double pageWidth() const { return _pageWidth; }
    void setPageWidth(double width);
    bool usesMoreMenu() const { return homeUsesMoreMenu(_pageWidth); }

    double gridWidth() const { return _gridWidth; }
    void setGridWidth(double width);
    double gridHeight() const { return _gridHeight; }
    void setGridHeight(double height);
    HomeGridLayout grid() const { return _grid; }
    HomeCardMetrics cardMetrics() const { return HomeCardMetrics::forHeight(_grid.cardHeight); }

    bool hasRecoverableAccount() const { return _hasRecoverableAccount; }
    QString accountLabel() const;
    QString accountIcon() const;
    // Reads the account runtime again; notifies only when the value changed.
    Q_INVOKABLE void refreshAccountState();

    bool isThemeSheetOpen() const { return _themeSheetOpen; }
    // True when the sheet may open now (and marks it open); false while one is open.
    Q_INVOKABLE bool beginThemeSheet();
    Q_INVOKABLE void endThemeSheet();

    Q_INVOKABLE velmora::HomeCardTint cardTint(int index, const QColor& primary,
                                               const QColor& secondary,
                                               const QColor& tertiary) const;

    // A card tap: pushes the card's mode page once that mode exists.
    Q_INVOKABLE bool openCard(int index);
    // The account button: pushes the account page and reads the account flag again when it closes.
    Q_INVOKABLE bool openAccount();

    QString shareTitle() const { return kShareTitle; }
    QString shareDetail() const { return kShareDetail; }
    QString shareEyebrow() const;
    QVariantList shareColors() const;
    // The product card as the menu entry shares it: no share text of its own.
    ShareRequest productShareRequest() const;
    // The "Share Velmora" menu entry: shares the product card directly.
    Q_INVOKABLE void shareProduct(QQuickItem* context);

Q_SIGNALS:
    void pageWidthChanged();
    void gridChanged();
    void accountChanged();
    void themeSheetOpenChanged();
    void shareChanged();

private:
    void updateGrid();

    double _pageWidth = 0;
    double _gridWidth = 0;
    double _gridHeight = 0;
    HomeGridLayout _grid = HomeGridLayout::compute(0, 0);
    bool _hasRecoverableAccount = false;
    bool _themeSheetOpen = false;
};

} // namespace velmora
