/*
 * Offers a coin flip to QML as read-only properties, invokable input calls and change signals. The
 * pointer calls feed one stroke at a time, and much of what is shown is worked out on demand from
 * the status text and _flipping. Properties that depend on those two share the signal changed(),
 * so one emission refreshes them together. The surface size is handed to the stroke with its moves
 * and its release, so it should be set before input arrives.
 */
#pragma once

#include "app/coin/coin3d_controller.h"
#include "app/coin/coin_stroke.h"
#include "app/tactile/random_outcome_entropy.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace velmora {

// The coin flip screen's state: strokes into strengths, the drawn outcome,
// the flip through the stage's controller, the result texts, history,
// analytics, sounds and the share card's face image.
class CoinFlipScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::Coin3dController* controller READ controller CONSTANT)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool flipping READ flipping NOTIFY changed)
    Q_PROPERTY(bool resultShown READ resultShown NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(bool tails READ tails NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(QString stageLabel READ stageLabel NOTIFY changed)
    Q_PROPERTY(bool shareVisible READ shareVisible NOTIFY changed)
    Q_PROPERTY(int impactCount READ impactCount NOTIFY impactCountChanged)
    Q_PROPERTY(int confettiCount READ confettiCount NOTIFY confettiCountChanged)
    Q_PROPERTY(QPointF burstOrigin READ burstOrigin NOTIFY burstOriginChanged)
    Q_PROPERTY(QImage faceImage READ faceImage NOTIFY faceImageChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString flipAgainLabel READ flipAgainLabel CONSTANT)
    Q_PROPERTY(QString roomUnavailableText READ roomUnavailableText CONSTANT)
    Q_PROPERTY(QString shareEyebrow READ shareEyebrow CONSTANT)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)

public:
    explicit CoinFlipScreenState(QObject* parent = nullptr);
    ~CoinFlipScreenState() override;

    Coin3dController* controller() const { return _controller; }
    QString status() const { return _status; }
    bool flipping() const { return _flipping; }
    bool resultShown() const;
    // Before the first flip this is the ready text, because the status is handed out whenever no
    // flip runs; resultShown() tells whether it names a face.
    QString resultText() const { return _flipping ? QString() : _status; }
    bool tails() const;
    QString hint() const;
    QString stageLabel() const;
    bool shareVisible() const;
    // A running count instead of a flag: QML gets a new value for each impact and has nothing to
    // reset.
    int impactCount() const { return _impactCount; }
    int confettiCount() const { return _confettiCount; }
    QPointF burstOrigin() const { return _burstOrigin; }
    QImage faceImage() const { return _faceImage; }
    QString title() const;
    QString flipAgainLabel() const;
    QString roomUnavailableText() const;
    QString shareEyebrow() const;
    bool reducedMotion() const;

    Q_INVOKABLE void setSurfaceSize(double width, double height);
    Q_INVOKABLE void pointerDown(int pointerId, double x, double y);
    Q_INVOKABLE void pointerMove(int pointerId, double x, double y);
    Q_INVOKABLE void pointerUp(int pointerId, double x, double y);
    Q_INVOKABLE void pointerCancel(int pointerId);
    // The stage's button pressed from the keyboard: a tap.
    Q_INVOKABLE void activate();
    Q_INVOKABLE void flipAgain();
    // Ignored after close() and while the controller can toss, so bounces during play leave the
    // burst and the count alone.
    Q_INVOKABLE void stageImpact(QPointF alignment);
    // The screen is going away: records an abandoned flip.
    Q_INVOKABLE void close();

    // Test seam: the entropy tickets come from.
    void setEntropy(std::unique_ptr<OutcomeEntropy> entropy) { _entropy = std::move(entropy); }

Q_SIGNALS:
    void changed();
    void impactCountChanged();
    void confettiCountChanged();
    void burstOriginChanged();
    void faceImageChanged();
    void reducedMotionChanged();

private:
    void flip(const GestureStrength& strength, double bend);
    // Takes the strength by value because the coroutine's frame must keep it across the await,
    // when the reference given to flip() may no longer be valid.
    QCoro::Task<void> runFlip(GestureStrength strength, double bend);
    void showResult(bool heads);
    std::chrono::microseconds strokeElapsed() const;
    void setStatus(const QString& status);

    // A child of this object, so Qt deletes it with the screen.
    Coin3dController* _controller;
    std::unique_ptr<OutcomeEntropy> _entropy;
    CoinStroke _stroke;
    // Valid from pointerDown() until the release or cancel; its start is time zero for the
    // stroke's samples.
    QElapsedTimer _strokeClock;
    QSizeF _surface;
    // Holds kReady, kHeads, kTails or nothing; it is empty during a flip and after a failed one.
    QString _status;
    bool _flipping = false;
    // Never cleared once set, so a flight that ends later leaves the shown state untouched.
    bool _closed = false;
    int _impactCount = 0;
    int _confettiCount = 0;
    QPointF _burstOrigin{0.0, 0.0};
    // Null until a face has been loaded for a result.
    QImage _faceImage;
    // Engaged when a flip starts and emptied when its result is shown; close() reads it to record
    // an abandoned flip.
    std::optional<QElapsedTimer> _flipStart;
};

} // namespace velmora
