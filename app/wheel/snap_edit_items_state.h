#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace velmora {

// The Vedi & Direra choice editor: between 2 and 32 typed choices, edited,
// reordered and removed, then handed to the wheel in "snap" mode, which
// replaces this page.
class SnapEditItemsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(QString notice READ notice WRITE setNotice NOTIFY noticeChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool canStart READ canStart NOTIFY stateChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY itemsChanged)
    Q_PROPERTY(bool starting READ isStarting NOTIFY stateChanged)
    Q_PROPERTY(QString doneLabel READ doneLabel NOTIFY stateChanged)
    Q_PROPERTY(int maxTextLength READ maxTextLength CONSTANT)
    Q_PROPERTY(QString unavailableNotice READ unavailableNotice CONSTANT)

public:
    static constexpr int kMaxItems = 32;
    static constexpr int kMinItems = 2;
    static constexpr int kMaxTextLength = 80;
    static inline const QString kUnavailableNotice = QStringLiteral(
        "Photo reading is unavailable right now. Enter choices manually and we will load them "
        "onto the wheel.");
    static inline const QString kNeedTwo = QStringLiteral("Need at least 2 items to spin");
    static inline const QString kCouldNotStart =
        QStringLiteral("Could not start the wheel. Try again.");

    using BeforeStart = std::function<QCoro::Task<void>()>;
    // Opens the wheel with the items in place of this page.
    using OpenWheel = std::function<void(const QStringList& items)>;

    explicit SnapEditItemsState(QObject* parent = nullptr);

    void setBeforeStart(BeforeStart action) { _beforeStart = std::move(action); }
    void setOpenWheel(OpenWheel open) { _openWheel = std::move(open); }
    void setItems(const QStringList& items);

    QStringList items() const { return _items; }
    int count() const { return static_cast<int>(_items.size()); }
    QString notice() const { return _notice; }
    void setNotice(const QString& notice);
    QString title() const;
    bool canStart() const { return count() >= kMinItems && !_starting; }
    bool canAdd() const { return count() < kMaxItems; }
    bool isStarting() const { return _starting; }
    QString doneLabel() const {
        return _starting ? QStringLiteral("Starting") : QStringLiteral("Done");
    }
    int maxTextLength() const { return kMaxTextLength; }
    static QString unavailableNotice() { return kUnavailableNotice; }

    // Trimmed and appended when not blank and below 32; true when the field
    // should be cleared.
    Q_INVOKABLE bool addItem(const QString& text);
    // A blank text leaves the item as it was.
    Q_INVOKABLE bool editItem(int index, const QString& text);
    Q_INVOKABLE bool removeItem(int index);
    Q_INVOKABLE bool moveItem(int from, int to);
    Q_INVOKABLE void proceedToWheel();

Q_SIGNALS:
    void itemsChanged();
    void noticeChanged();
    void titleChanged();
    void stateChanged();
    void snackBarRequested(const QString& text);

private:
    void notify(const QString& text);
    void setStarting(bool starting);

    QStringList _items;
    QString _notice;
    bool _starting = false;
    BeforeStart _beforeStart;
    OpenWheel _openWheel;
};

} // namespace velmora
