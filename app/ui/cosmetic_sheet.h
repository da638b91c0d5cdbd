#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// State of the "Themes" sheet: the catalogue as tiles, which one is active,
// and the "Use" action. It lives as long as the sheet is open, and logs the
// sheet as viewed when it is made.
class CosmeticSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList themes READ themes NOTIFY themesChanged)
    Q_PROPERTY(QString activeThemeId READ activeThemeId NOTIFY themesChanged)
    Q_PROPERTY(bool busy READ isBusy NOTIFY busyChanged)

public:
    static inline const QString kSelectedSuffix = QStringLiteral(" selected.");
    static inline const QString kCosmeticType = QStringLiteral("theme");
    static inline const QString kSource = QStringLiteral("cosmetic_sheet");
    static inline const QString kNotKeptText =
        QStringLiteral("The theme is in use now but could not be saved for the next start.");

    explicit CosmeticSheetState(QObject* parent = nullptr);

    // One map per theme in catalogue order: id, name, description, emoji, tag,
    // surface, primary, secondary, tertiary, highlight, active.
    QVariantList themes() const;
    QString activeThemeId() const;
    bool isBusy() const { return _pending > 0; }

    // Selects the theme; on success logs the choice and shows "<name> selected.".
    // When it cannot be kept the theme is still in use and the sheet says so.
    Q_INVOKABLE void useTheme(const QString& id);
    QCoro::Task<bool> useThemeAsync(QString id);

Q_SIGNALS:
    void themesChanged();
    void busyChanged();

private:
    int _pending = 0;
};

} // namespace velmora
