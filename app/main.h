#pragma once

namespace velmora::engine {
class ViewHost;
}

namespace velmora {

// Begins the awaited start-up sequence on the event loop; returns 0 once it
// has been scheduled.
int startApp(engine::ViewHost* host);

} // namespace velmora
