/*
 * Hands out one shared instance, built on the first request.
 */
#include "app/services/consent_service.h"

namespace velmora {

ConsentService& ConsentService::instance() {
    static ConsentService service;
    return service;
}

} // namespace velmora
