#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace velmora {

struct ShareContext;
struct ShareRequest;

// The state behind ShareResultButton and ShareFab: what is shared, the one
// share at a time, and the look that follows from it. `fab` picks the
// floating button's rules (feature image, scene capture, its own tooltip).
class ShareButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER _title NOTIFY contentChanged)
    Q_PROPERTY(QString result MEMBER _result NOTIFY contentChanged)
    // Absent (undefined or null) and empty are different in the share text.
    Q_PROPERTY(QVariant detail MEMBER _detail NOTIFY contentChanged)
    Q_PROPERTY(QString eyebrow MEMBER _eyebrow NOTIFY contentChanged)
    Q_PROPERTY(QString label MEMBER _label NOTIFY lookChanged)
    Q_PROPERTY(QVariantList colors MEMBER _colors NOTIFY lookChanged)
    Q_PROPERTY(QStringList stats MEMBER _stats NOTIFY contentChanged)
    Q_PROPERTY(bool compact MEMBER _compact NOTIFY lookChanged)
    Q_PROPERTY(bool fab MEMBER _fab NOTIFY lookChanged)
    // ShareFab's `visible` field (QML items already have a `visible`).
    Q_PROPERTY(bool resultVisible MEMBER _resultVisible NOTIFY lookChanged)
    Q_PROPERTY(QImage featureImage MEMBER _featureImage NOTIFY contentChanged)
    // The scene to put on the card when there is no feature image.
    Q_PROPERTY(QQuickItem* captureItem MEMBER _captureItem NOTIFY contentChanged)
    // The part of the capture the card keeps, as fractions of its size (null keeps all),
    // and the pixel ratio the item is rendered at.
    Q_PROPERTY(QRectF captureCrop MEMBER _captureCrop NOTIFY contentChanged)
    Q_PROPERTY(qreal captureScale MEMBER _captureScale NOTIFY contentChanged)
    // The button itself: anchors the sheet and tells whether it is still shown.
    Q_PROPERTY(QQuickItem* anchorItem MEMBER _anchorItem NOTIFY contentChanged)

    Q_PROPERTY(bool sharing READ sharing NOTIFY lookChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY lookChanged)
    Q_PROPERTY(QString tooltip READ tooltip NOTIFY lookChanged)
    Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY lookChanged)
    Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY lookChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY lookChanged)
    Q_PROPERTY(QString iconGlyph READ iconGlyph NOTIFY lookChanged)
    Q_PROPERTY(QString shareText READ shareText NOTIFY contentChanged)

public:
    static inline const QString kPreparingLabel = QStringLiteral("Preparing share card");
    static inline const QString kFabTooltip = QStringLiteral("Share result");

    explicit ShareButtonState(QObject* parent = nullptr);

    bool sharing() const { return _sharing; }
    bool enabled() const { return !_sharing && (!_fab || _resultVisible); }
    QString tooltip() const;
    QColor firstColor() const;
    QColor lastColor() const;
    QColor gradientStart() const;
    QColor gradientEnd() const;
    QColor shadowColor() const;
    qreal cornerRadius() const { return _compact ? 999 : 18; }
    QString iconGlyph() const;
    QString shareText() const;

    // The part `crop` (fractions of the image's size; null keeps all) of an image,
    // drawn smoothly into an image of that part's size in whole pixels.
    static QImage cropped(const QImage& image, const QRectF& crop);

    // The request this button hands to ShareCardService.
    ShareRequest request() const;

    // A tap: starts one share unless one is running.
    Q_INVOKABLE void share();
    // The same, awaitable (tests).
    QCoro::Task<void> runShare();

Q_SIGNALS:
    void contentChanged();
    void lookChanged();
    void snackBarRequested(const QString& text, int durationMs);

private:
    QList<QColor> colorList() const;
    bool isShown() const;

    QString _title;
    QString _result;
    QVariant _detail;
    QString _eyebrow;
    QString _label;
    QVariantList _colors;
    QStringList _stats;
    bool _compact = false;
    bool _fab = false;
    bool _resultVisible = true;
    QImage _featureImage;
    QPointer<QQuickItem> _captureItem;
    QRectF _captureCrop;
    qreal _captureScale = 1.0;
    QPointer<QQuickItem> _anchorItem;
    bool _sharing = false;
};

} // namespace velmora
