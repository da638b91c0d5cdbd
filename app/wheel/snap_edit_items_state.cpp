/*
 * Keeps an ordered, size-limited list of typed choices and hands it to the wheel page. Edits check
 * their input, change the list and emit itemsChanged, which the constructor relays to the title
 * and state signals, so the editing methods need not emit those themselves. Starting the wheel
 * first runs an optional asynchronous step, with a flag blocking a second start, and then passes
 * the items to a supplied opener or to the navigator.
 */
#include "app/wheel/snap_edit_items_state.h"

#include "app/platform/detached_task.h"
#include "app/ui/navigation/navigator.h"

#include <QPointer>
#include <QVariantMap>

namespace velmora {
namespace {

const QString kWheelPage = QStringLiteral("qrc:/qt/qml/Velmora/App/wheel/WheelScreen.qml");

// Keeps at most 80 UTF-16 units without splitting a surrogate pair: if the unit at index 80 is the
// second half of one, the cut moves back to 79 and that character goes entirely. The second trim
// removes blanks the cut left at the end.
QString capped(const QString& text) {
    QString result = text.trimmed();
    if (result.size() > SnapEditItemsState::kMaxTextLength) {
        int cut = SnapEditItemsState::kMaxTextLength;
        if (result.at(cut).isLowSurrogate()) {
            --cut;
        }
        result = result.left(cut).trimmed();
    }
    return result;
}

} // namespace

SnapEditItemsState::SnapEditItemsState(QObject* parent) : QObject(parent) {
    connect(this, &SnapEditItemsState::itemsChanged, this, &SnapEditItemsState::titleChanged);
    connect(this, &SnapEditItemsState::itemsChanged, this, &SnapEditItemsState::stateChanged);
}

void SnapEditItemsState::setItems(const QStringList& items) {
    _items = items.mid(0, kMaxItems);
    Q_EMIT itemsChanged();
}

void SnapEditItemsState::setNotice(const QString& notice) {
    if (notice != _notice) {
        _notice = notice;
        Q_EMIT noticeChanged();
        Q_EMIT titleChanged();
    }
}

QString SnapEditItemsState::title() const {
    return (_notice.isEmpty() ? QStringLiteral("Edit Items (%1)") : QStringLiteral("Enter Choices (%1)"))
        .arg(count());
}

bool SnapEditItemsState::addItem(const QString& text) {
    const QString item = capped(text);
    if (item.isEmpty() || !canAdd()) {
        return false;
    }
    _items << item;
    Q_EMIT itemsChanged();
    return true;
}

bool SnapEditItemsState::editItem(int index, const QString& text) {
    const QString item = capped(text);
    if (index < 0 || index >= count() || item.isEmpty()) {
        return false;
    }
    _items[index] = item;
    Q_EMIT itemsChanged();
    return true;
}

bool SnapEditItemsState::removeItem(int index) {
    if (index < 0 || index >= count()) {
        return false;
    }
    _items.removeAt(index);
    Q_EMIT itemsChanged();
    return true;
}

bool SnapEditItemsState::moveItem(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) {
        return false;
    }
    // The target index counts in the finished list: moving 0 to 2 turns A, B, C into B, C, A.
    _items.move(from, to);
    Q_EMIT itemsChanged();
    return true;
}

void SnapEditItemsState::notify(const QString& text) {
    Q_EMIT snackBarRequested(text);
    Navigator::instance().showSnackBar(text, Navigator::kDefaultSnackBarMs);
}

void SnapEditItemsState::setStarting(bool starting) {
    if (starting != _starting) {
        _starting = starting;
        Q_EMIT stateChanged();
    }
}

void SnapEditItemsState::proceedToWheel() {
    if (count() < kMinItems) {
        notify(kNeedTwo);
        return;
    }
    if (_starting) {
        return;
    }
    setStarting(true);
    // The pointer comes in as a parameter, which the coroutine frame copies; a capture would die
    // with the lambda when this method returns.
    auto task = [](QPointer<SnapEditItemsState> self) -> QCoro::Task<void> {
        bool failed = false;
        try {
            if (self->_beforeStart) {
                co_await self->_beforeStart();
            }
        } catch (...) {
            failed = true;
        }
        // The editor may have been destroyed during the wait, so the handler above only sets a
        // flag and the failure is acted on after this check.
        if (!self) {
            co_return;
        }
        if (failed) {
            self->setStarting(false);
            self->notify(kCouldNotStart);
            co_return;
        }
        // Read after the wait, so edits made meanwhile still reach the wheel.
        const QStringList items = self->_items;
        if (self->_openWheel) {
            self->_openWheel(items);
            co_return;
        }
        // The wheel takes this page's place; going back leads home.
        Navigator& navigator = Navigator::instance();
        navigator.pop();
        navigator.push(QVariant(kWheelPage),
                       {{QStringLiteral("options"), items}, {QStringLiteral("mode"), QStringLiteral("snap")}});
    };
    detach(task(QPointer<SnapEditItemsState>(this)), "Snap");
}

} // namespace velmora
