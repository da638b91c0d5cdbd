#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace velmora {

// The fixed texts of the 3D dice table's own controls, for QML.
class Dice3dTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString resetViewLabel READ resetViewLabel CONSTANT)
    Q_PROPERTY(QString resetViewIcon READ resetViewIcon CONSTANT)

public:
    using QObject::QObject;
    static QString resetViewLabel() { return QStringLiteral("Reset dice view"); }
    // A Material icon ligature: the centre-focus mark.
    static QString resetViewIcon() { return QStringLiteral("center_focus_strong"); }
};

} // namespace velmora
