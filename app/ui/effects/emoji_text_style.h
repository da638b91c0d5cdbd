#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cmath>
#include <limits>

namespace velmora {

// The emoji font fallback list and the fonts built on it. Screens that draw
// emoji inside their own text use font(); EmojiText goes further and gives
// emoji clusters the emoji families themselves, which symbols such as U+26A1
// need because the UI font has monochrome glyphs for them.
class EmojiTextStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList fallbackFamilies READ fallbackFamilies CONSTANT)

public:
    explicit EmojiTextStyle(QObject* parent = nullptr) : QObject(parent) {}

    static QStringList fallbackFamilies();

    // The UI font at `size` with the emoji families after it; weight and
    // letter spacing stay inherited when not given (weight < 0, spacing NaN).
    Q_INVOKABLE static QFont font(double size, int weight = -1,
                                  double letterSpacing = std::numeric_limits<double>::quiet_NaN());
    // The same font with the emoji families first, for emoji clusters.
    static QFont emojiFont(const QFont& base);
};

} // namespace velmora
