#pragma once

#include <QObject>
#include <QPointer>

#include <vector>

namespace velmora {

// The program shows no advertising: the service is only created and disposed.
class AdService {
public:
    static AdService& instance();

    void dispose();
    bool holdsAd() const { return _currentAd != nullptr; }

private:
    QPointer<QObject> _currentAd;
    std::vector<QObject*> _pendingWaiters;
};

} // namespace velmora
