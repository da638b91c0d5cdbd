/*
 * Creates the style object and marks it C++-owned, so QML does not delete it.
 */
#include "app/app_style.h"

#include <QQmlEngine>

namespace velmora {

AppStyle* AppStyle::create(QQmlEngine*, QJSEngine*) {
    auto* style = new AppStyle();
    QQmlEngine::setObjectOwnership(style, QQmlEngine::CppOwnership);
    return style;
}

} // namespace velmora
