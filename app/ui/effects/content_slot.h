/*
 * Holds one text and an active flag for QML to read, signalling only when a value really changes.
 * Text enters through show(), which also activates the slot. setActive(false) leaves the text in
 * place, so a view on its way out still has something to draw.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// One of the two children a ContentSwitcher alternates between.
class ContentSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Slots belong to a ContentSwitcher")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY textChanged)

public:
    explicit ContentSlot(QObject* parent = nullptr) : QObject(parent) {}

    QString text() const { return _text; }
    bool active() const { return _active; }
    bool hasContent() const { return !_text.isEmpty(); }

    // Stores the text before activating, so a view that reacts to activeChanged already reads the
    // new text.
    void show(const QString& text) {
        if (_text != text) {
            _text = text;
            Q_EMIT textChanged();
        }
        setActive(true);
    }
    void setActive(bool active) {
        if (_active != active) {
            _active = active;
            Q_EMIT activeChanged();
        }
    }

Q_SIGNALS:
    void textChanged();
    void activeChanged();

private:
    QString _text;
    bool _active = false;
};

} // namespace velmora
