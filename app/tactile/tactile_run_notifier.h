#pragma once

#include <QObject>

namespace velmora {

// The signal half of TactileRunController (a class template cannot carry
// Q_OBJECT itself).
class TactileRunNotifier : public QObject {
    Q_OBJECT

public:
    explicit TactileRunNotifier(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    // Every accepted step: begin, a phase report, reveal, cancel.
    void changed();
};

} // namespace velmora
