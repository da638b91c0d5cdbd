/*
 * Hands out one shared instance, whose dispose() schedules deletion of the held object and forgets
 * it.
 */
#include "app/services/ad_service.h"

namespace velmora {

AdService& AdService::instance() {
    static AdService service;
    return service;
}

void AdService::dispose() {
    if (_currentAd) {
        _currentAd->deleteLater();
    }
    _currentAd.clear();
}

} // namespace velmora
