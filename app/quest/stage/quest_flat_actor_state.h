#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// One flat actor's motion for QML: from the moment, the side and the
// animation value, where its picture stands. The key changes with every new
// moment or serial, which restarts the animation.
class QuestFlatActorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString assetKey MEMBER _assetKey NOTIFY inputChanged)
    Q_PROPERTY(bool isHero MEMBER _isHero NOTIFY inputChanged)
    Q_PROPERTY(QString moment MEMBER _moment NOTIFY inputChanged)
    Q_PROPERTY(int momentSerial MEMBER _serial NOTIFY inputChanged)
    Q_PROPERTY(double progress MEMBER _progress NOTIFY inputChanged)
    Q_PROPERTY(QString animationKey READ animationKey NOTIFY inputChanged)
    Q_PROPERTY(int durationMs READ durationMs NOTIFY inputChanged)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY inputChanged)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY inputChanged)
    Q_PROPERTY(double scale READ scale NOTIFY inputChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY inputChanged)
    Q_PROPERTY(QString imageSource READ imageSource NOTIFY inputChanged)

public:
    explicit QuestFlatActorState(QObject* parent = nullptr) : QObject(parent) {}

    QString animationKey() const;
    int durationMs() const;
    double offsetX() const;
    double offsetY() const;
    double scale() const;
    double opacity() const;
    QString imageSource() const;

Q_SIGNALS:
    void inputChanged();

private:
    QString _assetKey;
    bool _isHero = true;
    QString _moment = QStringLiteral("idle");
    int _serial = 0;
    double _progress = 0;
};

} // namespace velmora
