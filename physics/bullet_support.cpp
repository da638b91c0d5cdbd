#include "physics/bullet_support.h"

#include <LinearMath/btQuickprof.h>

#include <mutex>

namespace velmora::physics::detail {
namespace {

void enterProfileZone(const char*) {}
void leaveProfileZone() {}

} // namespace

void prepareBullet() {
    static std::once_flag once;
    std::call_once(once, [] {
        btSetCustomEnterProfileZoneFunc(&enterProfileZone);
        btSetCustomLeaveProfileZoneFunc(&leaveProfileZone);
        // The solver probes the CPU's features into function-local statics on
        // first construction; do that here, on one thread.
        btSequentialImpulseConstraintSolver probe;
        (void)probe;
    });
}

} // namespace velmora::physics::detail
