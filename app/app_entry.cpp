#include "app/main.h"
#include "engine/view_host.h"

// The one symbol the shell resolves. Everything else in App stays hidden.
extern "C" __attribute__((visibility("default"))) int
velmora_app_main(velmora::engine::ViewHost* host) {
    return velmora::startApp(host);
}
