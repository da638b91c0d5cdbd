#include "app/main.h"

#include "engine/view_host.h"

#include <QQmlEngine>

void qml_register_types_Velmora_App();

namespace velmora {

int startApp(engine::ViewHost* host) {
    qml_register_types_Velmora_App();
    return host->setRoot(QUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/VelmoraApp.qml"))) ? 0 : 1;
}

} // namespace velmora
