/*
 * Builds the addresses of the legal pages and hands outward links to the platform. open starts
 * openExternalLink as a detached task, which checks the link, asks the URL launcher channel to
 * open it and shows a snack bar if that did not work.
 */
#include "app/ui/legal_links.h"

#include "app/platform/channel_client.h"
#include "app/platform/channel_failure.h"
#include "app/platform/detached_task.h"
#include "app/services/consent_service.h"
#include "app/ui/navigation/navigator.h"
#include "engine/channel_names.h"

#include <velmora/build_settings.h>

#include <QCborMap>
#include <QDebug>
#include <QQmlEngine>
#include <QUrl>

namespace velmora {

LegalLinksController::LegalLinksController(QObject* parent) : QObject(parent) {
    // The legal links stand for the consent surface; the service is made here.
    (void)ConsentService::instance();
}

LegalLinksController* LegalLinksController::create(QQmlEngine*, QJSEngine*) {
    return new LegalLinksController();
}

QString LegalLinksController::siteUrl(const QString& path) {
    QString base = QString::fromUtf8(build::kMakerUrl);
    // Strips all trailing slashes, so a base ending in two of them joined with "/terms/" still has
    // a single slash at the seam. A path without a leading slash gets one.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

QString LegalLinksController::privacyUrl() { return siteUrl(QStringLiteral("/privacy/")); }
QString LegalLinksController::termsUrl() { return siteUrl(QStringLiteral("/terms/")); }

void LegalLinksController::open(QQuickItem* context, const QString& url) {
    // The lambda captures nothing and takes its values as parameters, which live in the coroutine
    // frame. Captures would be lost with the lambda object once the task suspends.
    detach([](QPointer<QQuickItem> item, QString link) -> QCoro::Task<void> {
        co_await openExternalLink(item, link);
    }(QPointer<QQuickItem>(context), url),
           "Links");
}

bool isExternalWebLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // The host check turns away links such as "http:page", which have the right scheme but name no
    // server.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"));
}

QCoro::Task<bool> openExternalLink(QPointer<QQuickItem> context, QString url) {
    const QUrl parsed(url, QUrl::StrictMode);
    bool opened = false;
    if (isExternalWebLink(parsed)) {
        try {
            QCborMap arguments;
            arguments.insert(QStringLiteral("url"), parsed.toString(QUrl::FullyEncoded));
            const QCborValue answer = co_await invokeChannel(
                QString::fromLatin1(engine::channels::kUrlLauncher), QStringLiteral("openUrl"),
                arguments);
            // Only a boolean true counts as opened; any other answer leads to the snack bar.
            opened = answer.isTrue();
        } catch (const ChannelFailure& failure) {
            qWarning().noquote() << "[Links] Could not open a link:" << failure.code();
        }
    } else {
        qWarning().noquote() << "[Links] Refused a link that is not http or https";
    }
    // The item may have been destroyed or hidden during the wait, so it is checked only now. The
    // QPointer is null if it is gone.
    if (!opened && context && context->isVisible() && context->window() != nullptr) {
        Navigator::instance().showSnackBar(LegalLinksController::kOpenFailedMessage,
                                           LegalLinksController::kOpenFailedSnackBarMs);
    }
    co_return opened;
}

} // namespace velmora
