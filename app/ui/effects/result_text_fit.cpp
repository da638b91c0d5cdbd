/*
 * Stores the inputs of a text fit and announces real changes, so that bindings to the font size
 * are evaluated again.
 */
#include "app/ui/effects/result_text_fit.h"

#include "app/ui/effects/fit_font_size.h"

namespace velmora {

void ResultTextFit::setText(const QString& text) {
    if (_text != text) {
        _text = text;
        Q_EMIT inputsChanged();
    }
}

void ResultTextFit::setAvailableWidth(double width) {
    if (_width != width) {
        _width = width;
        Q_EMIT inputsChanged();
    }
}

void ResultTextFit::setMaxFontSize(double size) {
    if (_maxFontSize != size) {
        _maxFontSize = size;
        Q_EMIT inputsChanged();
    }
}

void ResultTextFit::setMaxLines(int lines) {
    if (_maxLines != lines) {
        _maxLines = lines;
        Q_EMIT inputsChanged();
    }
}

void ResultTextFit::setFont(const QFont& font) {
    if (_font != font) {
        _font = font;
        Q_EMIT inputsChanged();
    }
}

// Nothing is cached: each read runs the fit again with the current five inputs, so the result
// cannot lag behind a setter.
double ResultTextFit::fontSize() const {
    return effects::fitFontSize(_text, _width, _maxFontSize, _maxLines, _font);
}

} // namespace velmora
