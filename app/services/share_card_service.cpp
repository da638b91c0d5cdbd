/*
 * Turns a request into a rendered PNG and passes it to the share sheet over a platform channel,
 * with a second attempt that sends only text. shareResult runs its steps in order (capture,
 * render, encode, write, share), and an exception in one of them leads to the text attempt; if
 * that throws too, a snack bar is the last resort. A dismissed sheet counts as an answer, not a
 * failure, so it ends the call with false and no further attempt. The service keeps only the logo
 * between calls.
 */
#include "app/services/share_card_service.h"

#include "app/platform/channel_client.h"
#include "app/platform/detached_task.h"
#include "app/services/analytics_service.h"
#include "app/services/share_card_painter.h"
#include "engine/channel_names.h"

#include <QBuffer>
#include <QCborArray>
#include <QCborMap>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace velmora {
namespace {

// Not owned: whoever sets it must keep the object alive until it is replaced or reset.
ShareCardService* gOverride = nullptr;
const QString kChannel = QString::fromLatin1(engine::channels::kShareSheet);

QCborMap anchorMap(const QRectF& rect) {
    QCborMap map;
    map[QStringLiteral("x")] = rect.x();
    map[QStringLiteral("y")] = rect.y();
    map[QStringLiteral("width")] = rect.width();
    map[QStringLiteral("height")] = rect.height();
    return map;
}

// The sheet's answer: false only when the user dismissed it.
bool sharedFromReply(const QCborValue& reply) {
    // toString() gives an empty string for a reply that is not text, so such a reply counts as
    // shared.
    return reply.toString() != QStringLiteral("dismissed");
}

QString failureText(const std::exception_ptr& error) {
    try {
        // Rethrowing is the way to reach the exception's type and message. The pointer must not be
        // null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

} // namespace

QRectF ShareContext::anchor() const {
    if (viewRect && viewRect->width() > 0 && viewRect->height() > 0) {
        return *viewRect;
    }
    // A 1 x 1 rectangle around the middle of the screen: for 1920 x 1080 at the origin it starts
    // at (959.5, 539.5).
    return QRectF(screenRect.center() - QPointF(0.5, 0.5), QSizeF(1, 1));
}

QImage ShareCardService::encodableCard(const QImage& card) {
    return card.convertToFormat(QImage::Format_RGB888);
}

ShareCardService& ShareCardService::instance() {
    // The override is asked first on each call, so the static service is built only when a call
    // finds none set.
    if (gOverride != nullptr) {
        return *gOverride;
    }
    static ShareCardService service;
    return service;
}

void ShareCardService::setInstance(ShareCardService* service) {
    gOverride = service;
}

const QImage& ShareCardService::logo() {
    if (_logo.isNull()) {
        _logo.load(kLogoResource); // a failed load stays null and is tried again next time
    }
    return _logo;
}

QImage ShareCardService::renderCard(const ShareRequest& request, const QImage& featureImage) {
    ShareCardPainter::Input input;
    input.content.title = request.title;
    input.content.result = request.result;
    input.content.detail = request.detail;
    input.content.eyebrow = request.eyebrow;
    input.content.stats = request.stats;
    // The size is passed on only for a real picture; without it the layout takes its text-only
    // form with the larger result.
    if (!featureImage.isNull()) {
        input.content.featureImageSize = QSizeF(featureImage.size());
    }
    input.colors = ShareCardColors::fromList(request.colors);
    input.logo = logo();
    input.featureImage = featureImage;
    return ShareCardPainter::render(input);
}

// Context and request are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<bool> ShareCardService::shareResult(ShareContext context, ShareRequest request) {
    const QRectF anchor = context.anchor();
    const QString cardType = shareCardType(request.title);
    const QString fallback = request.fallbackText ? request.fallbackText->trimmed() : QString();
    // A non-blank fallbackText replaces the composed text in both attempts, also beside the card,
    // not just when the card fails.
    const QString text = fallback.isEmpty()
                             ? composeShareText(request.title, request.result, request.detail)
                             : fallback;
    const QString subject = request.title + QStringLiteral(" · Velmora");

    // co_await is not allowed inside a catch handler, so the failure is stored here and the text
    // attempt runs after the handler has ended.
    std::exception_ptr cardFailure;
    // Moved on before each stage, so the warning can name the one that threw.
    const char* step = "capture";
    try {
        QElapsedTimer stopwatch;
        stopwatch.start();
        QImage feature = request.featureImage;
        if (feature.isNull() && request.captureWidget) {
            feature = co_await request.captureWidget();
        }
        step = "render";
        QImage card = renderCard(request, feature);
        // The time covers capture and rendering but not encoding. The logging is not awaited, so
        // the share does not wait for it.
        detach(AnalyticsService::instance().logShareCardGenerated(cardType, stopwatch.elapsed()),
               "Analytics");

        step = "encode";
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            encodableCard(card).save(&buffer, "PNG", kPngQuality);
            card = QImage(); // released whether or not encoding worked
        }
        if (png.isEmpty()) {
            throw std::runtime_error("Failed to encode image");
        }

        step = "write";
        // A private folder (0700) per share, gone once the sheet has answered.
        const auto folder = std::make_shared<QTemporaryDir>(
            QDir::tempPath() + QStringLiteral("/velmora-share-XXXXXX"));
        if (!folder->isValid()) {
            throw std::runtime_error("No private folder for the share card");
        }
        const QString fileName = shareCardFileName(request.title);
        const QString path = folder->filePath(fileName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
            throw std::runtime_error("The share card could not be written");
        }
        // Closing flushes what QFile still buffers; the path must not be handed over before that.
        file.close();

        step = "share";
        QCborMap entry;
        entry[QStringLiteral("path")] = path;
        entry[QStringLiteral("mimeType")] = QStringLiteral("image/png");
        entry[QStringLiteral("name")] = fileName;
        QCborMap args;
        args[QStringLiteral("files")] = QCborArray{entry};
        args[QStringLiteral("subject")] = subject;
        args[QStringLiteral("text")] = text;
        args[QStringLiteral("anchor")] = anchorMap(anchor);
        const QCborValue reply =
            co_await invokeChannel(kChannel, QStringLiteral("shareFiles"), args);
        // Only a completed share is logged. A dismissal returns false from here and does not reach
        // the text attempt.
        const bool shared = sharedFromReply(reply);
        if (shared) {
            detach(AnalyticsService::instance().logShare(), "Analytics");
        }
        co_return shared;
    } catch (...) {
        cardFailure = std::current_exception();
    }

    qWarning().noquote() << QStringLiteral("Share card failed, using text fallback: %1\n  at %2")
                                .arg(failureText(cardFailure), QLatin1String(step));
    try {
        QCborMap args;
        args[QStringLiteral("subject")] = subject;
        args[QStringLiteral("text")] = text;
        args[QStringLiteral("anchor")] = anchorMap(anchor);
        const QCborValue reply =
            co_await invokeChannel(kChannel, QStringLiteral("shareText"), args);
        const bool shared = sharedFromReply(reply);
        if (shared) {
            detach(AnalyticsService::instance().logShare(), "Analytics");
        }
        co_return shared;
    } catch (...) {
        qWarning().noquote() << QStringLiteral("Text share fallback failed: %1\n  at text share")
                                    .arg(failureText(std::current_exception()));
    }
    // The view may have gone while the sheet was open, so it is asked now and not at the start.
    // Both callbacks may be unset, and calling an empty std::function throws.
    if (context.isShown && context.isShown() && context.showSnackBar) {
        context.showSnackBar(kUnavailableMessage, kSnackBarMs);
    }
    co_return false;
}

} // namespace velmora
