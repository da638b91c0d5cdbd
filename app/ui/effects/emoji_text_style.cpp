#include "app/ui/effects/emoji_text_style.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace velmora {

QStringList EmojiTextStyle::fallbackFamilies() {
    return {QStringLiteral("Apple Color Emoji"), QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji")};
}

QFont EmojiTextStyle::font(double size, int weight, double letterSpacing) {
    QFont font = QGuiApplication::font();
    // The family as resolved: a generic name ("Sans Serif") names no font, and
    // the emoji font after it would then draw spaces and digits too.
    QStringList families{QFontInfo(font).family()};
    families.append(fallbackFamilies());
    font.setFamilies(families);
    if (size > 0.0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    }
    if (weight > 0) {
        font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    }
    if (!std::isnan(letterSpacing)) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    }
    return font;
}

QFont EmojiTextStyle::emojiFont(const QFont& base) {
    QFont font = base;
    QStringList families = fallbackFamilies();
    families.append(base.family());
    font.setFamilies(families);
    return font;
}

} // namespace velmora
