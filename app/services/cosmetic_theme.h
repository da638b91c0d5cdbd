#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <vector>

namespace velmora {

// One of the fixed colour themes. Immutable once the catalogue is built.
struct CosmeticTheme {
    QString id;
    QString name;
    QString description;
    QString emoji;
    QString tag;
    quint32 background;
    quint32 primary;
    quint32 secondary;
    quint32 tertiary;
    quint32 surface;
    quint32 highlight;
    quint32 muted;
    quint32 panel;
    quint32 deep;
    std::map<int, quint32> diceColors;
    std::vector<quint32> palette;

    // Die colour by number of sides; falls back to the 6-sided colour, then 0xFF1565C0.
    quint32 diceColorValue(int sides) const;
    QColor diceColor(int sides) const;
};

// The ten themes in catalogue order; the first is the default and the fallback.
const std::vector<CosmeticTheme>& cosmeticThemes();

// Brand colour from the token table ("#RRGGBB" made opaque). Throws StateError
// "Invalid generated brand color token: <token>" for an unknown or malformed token.
quint32 brandColor(const QString& token);

} // namespace velmora
