#pragma once

#include "app/ui/surface/surface_view.h"

#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace velmora {

class Coin3dController;
class Coin3dStageCore;

// The 3D coin room on screen: loads the room model into its surface, drives
// the stage's rules every frame and renders. The screen drives it through
// its controller.
class Coin3dStage : public SurfaceView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(velmora::Coin3dController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QColor headsColor READ headsColor WRITE setHeadsColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor tailsColor READ tailsColor WRITE setTailsColor NOTIFY colorsChanged)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    Q_PROPERTY(bool sceneReady READ sceneReady NOTIFY sceneReadyChanged)
    Q_PROPERTY(QString loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(int phase READ phase NOTIFY frameRendered)
    // The room model's resource path (empty: the app's own room); read once,
    // when the surface is set up.
    Q_PROPERTY(QString modelSource READ modelSource WRITE setModelSource NOTIFY modelSourceChanged)

public:
    explicit Coin3dStage(QQuickItem* parent = nullptr);
    ~Coin3dStage() override;

    Coin3dController* controller() const { return _controller; }
    void setController(Coin3dController* controller);
    QColor headsColor() const { return _headsColor; }
    void setHeadsColor(const QColor& color);
    QColor tailsColor() const { return _tailsColor; }
    void setTailsColor(const QColor& color);
    bool reducedMotion() const { return _reducedMotion; }
    void setReducedMotion(bool on);
    bool sceneReady() const { return _sceneReady; }
    QString loadError() const { return _loadError; }
    int phase() const;
    QString modelSource() const { return _modelSource; }
    void setModelSource(const QString& source);
    Coin3dStageCore* core() const { return _core.get(); }

Q_SIGNALS:
    void controllerChanged();
    void colorsChanged();
    void reducedMotionChanged();
    void sceneReadyChanged();
    void loadErrorChanged();
    void modelSourceChanged();
    // Where the coin hit something hard enough to feel (x, y in -1..1).
    void impact(QPointF alignment);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void setUpScene(scene3d::WebGLRenderer& renderer);
    void pushColors();

    std::unique_ptr<Coin3dStageCore> _core;
    QPointer<Coin3dController> _controller;
    QColor _headsColor = QColor(0xFFFFC857);
    QColor _tailsColor = QColor(0xFF9E7BFF);
    bool _reducedMotion = false;
    bool _sceneReady = false;
    QString _loadError;
    QString _modelSource;
};

} // namespace velmora
