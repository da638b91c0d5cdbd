#include "app/main.h"

#include "app/account/app_platform.h"
#include "app/app_style.h"
#include "app/app_lifecycle_observer.h"
#include "app/services/analytics_service.h"
#include "app/services/cosmetic_service.h"
#include "app/services/device_id_service.h"
#include "engine/platform_settings.h"
#include "engine/view_host.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QLoggingCategory>
#include <QPointer>
#include <QQuickStyle>

#include <exception>

void qml_register_types_Velmora_App();

namespace velmora {
namespace {

const QUrl kRootUrl(QStringLiteral("qrc:/qt/qml/Velmora/App/VelmoraApp.qml"));

Q_LOGGING_CATEGORY(lcStartupTiming, "velmora.startup.timing", QtWarningMsg)

void step(int number, const char* what) {
    qInfo().noquote() << QStringLiteral("[Startup] %1/10 %2").arg(number).arg(QString::fromUtf8(what));
    qCInfo(lcStartupTiming).noquote()
        << QStringLiteral("[Startup] step %1 done at %2 ms").arg(number).arg(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<void> runStartUp(QPointer<engine::ViewHost> host) {
    // 1. The toolkit binding: QML types of the App module and the style.
    qml_register_types_Velmora_App();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLocale::setDefault(AppStyle::locale());
    // The root view's QML compiles on the loader thread while the steps below
    // wait for their replies and the window opens.
    if (host) {
        host->preloadRoot(kRootUrl);
    }
    step(1, "UI binding ready");

    // 2. The mobile analytics service has no desktop half.
    step(2, "Mobile analytics and crash reporting are skipped on the desktop build.");

    // 3. to 5. Analytics without a sink.
    DeviceIdService deviceIds;
    co_await AnalyticsService::instance().initialize(deviceIds);
    step(3, "Analytics initialised");
    co_await AnalyticsService::instance().logAppFirstOpenOur();
    step(4, "First-open event checked");
    co_await AnalyticsService::instance().maybeLogSecondSessionStart();
    step(5, "Second-session event checked");

    // 6. Desktop windows rotate freely; the request is recorded for the record.
    step(6, "Preferred orientations: portrait up, portrait down, landscape left, landscape right");

    co_await initializeAppPlatform();
    step(7, "Account platform started");

    co_await CosmeticService::instance().initialize();
    step(8, "Colour theme loaded");

    auto* observer = new AppLifecycleObserver(AnalyticsService::instance(), {}, qApp);
    observer->attach(engine::PlatformSettings::instance());
    step(9, "Lifecycle observer registered");

    if (!host || !host->setRoot(kRootUrl)) {
        throw std::runtime_error("the root view could not be created");
    }
    step(10, "Root view started");
}

} // namespace

int startApp(engine::ViewHost* host) {
    [](QPointer<engine::ViewHost> viewHost) -> QCoro::Task<void> {
        try {
            co_await runStartUp(viewHost);
        } catch (const std::exception& error) {
            qCritical().noquote() << "[Startup] Start-up failed:" << QString::fromUtf8(error.what());
            QCoreApplication::exit(1);
        }
    }(QPointer<engine::ViewHost>(host));
    return 0;
}

} // namespace velmora
