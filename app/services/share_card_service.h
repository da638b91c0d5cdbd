#pragma once

#include "app/services/share_card_layout.h"

#include <QCoroTask>
#include <QImage>

#include <functional>
#include <optional>

namespace velmora {

// The calling view, as far as sharing needs it.
struct ShareContext {
    // The view's rectangle in screen coordinates once it has been laid out.
    std::optional<QRectF> viewRect;
    // Used for the 1 x 1 anchor when the view has no size yet.
    QRectF screenRect;
    std::function<bool()> isShown;
    std::function<void(const QString& text, int durationMs)> showSnackBar;

    // The rectangle the share sheet opens from.
    QRectF anchor() const;
};

struct ShareRequest {
    QList<QColor> colors;
    QString result;
    std::optional<QString> detail;
    QString eyebrow;
    QString title;
    std::optional<QString> fallbackText;
    QImage featureImage;
    QStringList stats;
    // A picture of the caller's scene; asked for only without a feature image.
    std::function<QCoro::Task<QImage>()> captureWidget;
};

// Renders result cards and hands them, with a text, to the share sheet
// plugin; falls back to sharing the text alone, and tells the user when even
// that fails. Files live in a private temporary folder only while shared.
class ShareCardService {
public:
    static inline const QString kUnavailableMessage =
        QStringLiteral("Sharing is unavailable right now. Try again.");
    static constexpr int kSnackBarMs = 4000;
    // zlib effort for the card (Qt's PNG quality runs backwards: lower packs
    // harder). Measured in services_bench against the file size.
    static constexpr int kPngQuality = 50;
    static inline const QString kLogoResource = QStringLiteral(":/assets/logo.png");

    static ShareCardService& instance();
    // The card in the form it is written: opaque 8-bit RGB, as the card has no
    // transparency and an alpha channel only adds to the file.
    static QImage encodableCard(const QImage& card);
    // Tests put their own service in place; nullptr restores the process-wide one.
    static void setInstance(ShareCardService* service);

    // True when something was shared, false when the sheet was dismissed or
    // sharing failed.
    QCoro::Task<bool> shareResult(ShareContext context, ShareRequest request);

    // The card as it is shared, without the sheet.
    QImage renderCard(const ShareRequest& request, const QImage& featureImage);
    const QImage& logo();

private:
    QImage _logo;
};

} // namespace velmora
