#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The painted cue of a battle moment over the stage: the strike arc of the
// five strike moments, the ray burst of the two hit moments, nothing for the
// rest. QML animates `progress` from 0 to 1.
class QuestCuePainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString moment READ moment WRITE setMoment NOTIFY cueChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY cueChanged)
    // 640 ms for a strike, 520 ms for a hit, 0 when the moment has no cue.
    Q_PROPERTY(int durationMs READ durationMs NOTIFY cueChanged)

public:
    explicit QuestCuePainter(QQuickItem* parent = nullptr);

    QString moment() const { return _moment; }
    void setMoment(const QString& moment);
    double progress() const { return _progress; }
    void setProgress(double progress);
    int durationMs() const;

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void cueChanged();

private:
    void paintStrike(QPainter& painter) const;
    void paintImpact(QPainter& painter, bool heroHit) const;

    QString _moment = QStringLiteral("idle");
    double _progress = 0;
};

} // namespace velmora
