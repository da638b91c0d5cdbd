#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace velmora {

// The legal pages on the maker's web site and the opening of links outside
// the app, for LegalLinks.qml and every view with an outward link.
class LegalLinksController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QString termsUrl READ termsUrl CONSTANT)

public:
    static inline const QString kOpenFailedMessage = QStringLiteral("Unable to open this link.");
    static constexpr int kOpenFailedSnackBarMs = 4000;

    explicit LegalLinksController(QObject* parent = nullptr);
    static LegalLinksController* create(QQmlEngine*, QJSEngine*);

    static QString privacyUrl();
    static QString termsUrl();
    // The maker's address with `path` ("/privacy/") joined on, one slash between.
    static QString siteUrl(const QString& path);

    // Fire-and-forget form of openExternalLink for QML.
    Q_INVOKABLE void open(QQuickItem* context, const QString& url);
};

// Opens an http or https URL in the system browser through the URL opening
// plugin. Any other scheme, a malformed URL, or a platform that reports a
// failure shows "Unable to open this link." for 4 s while `context` is still
// shown. Returns whether the link was opened.
QCoro::Task<bool> openExternalLink(QPointer<QQuickItem> context, QString url);

// Whether a link is one the app hands to the browser at all.
bool isExternalWebLink(const QUrl& url);

} // namespace velmora
