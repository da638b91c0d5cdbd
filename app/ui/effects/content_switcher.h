#pragma once

#include "app/ui/effects/content_slot.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// Switches between texts through two slots: a new distinct text goes into the
// inactive slot, which comes in while the other goes out; the same text again
// changes nothing. `animated` is false under reduced motion when the owner asks
// to follow it, and the views then switch at once.
class ContentSwitcher : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool followsReducedMotion READ followsReducedMotion WRITE setFollowsReducedMotion NOTIFY
                   animatedChanged)
    Q_PROPERTY(bool animated READ animated NOTIFY animatedChanged)
    // The views animate a switch only: the first text simply appears.
    Q_PROPERTY(bool transitionsEnabled READ transitionsEnabled NOTIFY animatedChanged)
    Q_PROPERTY(velmora::ContentSlot* first READ first CONSTANT)
    Q_PROPERTY(velmora::ContentSlot* second READ second CONSTANT)
    Q_PROPERTY(int switchCount READ switchCount NOTIFY textChanged)

public:
    explicit ContentSwitcher(QObject* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    bool followsReducedMotion() const { return _followsReducedMotion; }
    void setFollowsReducedMotion(bool follows);
    bool animated() const;
    bool transitionsEnabled() const { return animated() && _switches > 0; }
    ContentSlot* first() { return &_first; }
    ContentSlot* second() { return &_second; }
    // Switches so far; the text the element starts with is not one.
    int switchCount() const { return _switches; }

    void classBegin() override { _complete = false; }
    void componentComplete() override { _complete = true; }

Q_SIGNALS:
    void textChanged();
    void animatedChanged();

private:
    ContentSlot _first;
    ContentSlot _second;
    QString _text;
    bool _firstActive = true;
    bool _followsReducedMotion = false;
    int _switches = 0;
    bool _complete = true;
};

} // namespace velmora
