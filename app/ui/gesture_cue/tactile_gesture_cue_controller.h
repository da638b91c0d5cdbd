#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// A screen's handle on its gesture hint. Each directive bumps the revision, so
// the hint acts on every dispatch exactly once.
class TactileGestureCueController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    enum class Directive { Pause, Resume, Interaction, ShowNow };
    Q_ENUM(Directive)

    explicit TactileGestureCueController(QObject* parent = nullptr) : QObject(parent) {}

    int revision() const { return _revision; }
    std::optional<Directive> lastDirective() const { return _last; }

    // Shows the hint at once when it may present and no pointer is down.
    Q_INVOKABLE void showNow() { dispatch(Directive::ShowNow); }
    // Hides the hint until the next resume or interaction.
    Q_INVOKABLE void pause() { dispatch(Directive::Pause); }
    // Hide the hint and start a fresh idle delay.
    Q_INVOKABLE void resume() { dispatch(Directive::Resume); }
    Q_INVOKABLE void interaction() { dispatch(Directive::Interaction); }

Q_SIGNALS:
    void changed();

private:
    void dispatch(Directive directive) {
        _last = directive;
        ++_revision;
        Q_EMIT changed();
    }

    int _revision = 0;
    std::optional<Directive> _last;
};

} // namespace velmora
