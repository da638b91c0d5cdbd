#include "app/ui/navigation/page_route.h"

#include <QCoroSignal>

namespace velmora {

PageRoute::PageRoute(QObject* page, QObject* parent) : QObject(parent), _page(page) {
    if (page != nullptr) {
        connect(page, &QObject::destroyed, this, [this] { finish(_pending); });
    }
}

void PageRoute::setPendingResult(const QVariant& result) {
    if (!_hasPending) {
        _pending = result;
        _hasPending = true;
    }
}

void PageRoute::finish(const QVariant& result) {
    if (_finished) {
        return;
    }
    _finished = true;
    _result = result;
    Q_EMIT finishedChanged();
    Q_EMIT completed(_result);
}

QCoro::Task<QVariant> PageRoute::result() {
    if (_finished) {
        // A copy: QCoro would move the member out for the next awaiter.
        co_return QVariant(_result);
    }
    const auto value = co_await qCoro(this, &PageRoute::completed);
    co_return value;
}

} // namespace velmora
