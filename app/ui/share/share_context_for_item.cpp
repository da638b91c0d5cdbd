/*
 * Builds the ShareContext for an arbitrary item, with snack bars going through the Navigator.
 */
#include "app/ui/share/share_context_for_item.h"

#include "app/ui/navigation/navigator.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

namespace velmora {

ShareContext shareContextForItem(QQuickItem* context) {
    QPointer<QQuickItem> item(context);
    ShareContext share;
    // The primary screen stands in when there is no item or it has no window.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (item && item->window() != nullptr) {
        screen = item->window()->screen();
        if (item->width() > 0 && item->height() > 0) {
            share.viewRect = QRectF(item->mapToGlobal(QPointF(0, 0)), item->size());
        }
    }
    if (screen != nullptr) {
        share.screenRect = screen->geometry();
    }
    // Captures the guarded pointer by value, so the check turns false once the item is destroyed.
    share.isShown = [item] { return item && item->window() != nullptr && item->isVisible(); };
    share.showSnackBar = [](const QString& text, int durationMs) {
        Navigator::instance().showSnackBar(text, durationMs);
    };
    return share;
}

} // namespace velmora
