#pragma once

#include <QStringList>
#include <QtGlobal>

namespace velmora::testing {

// Every message Qt hands out while an instance lives (the text and the
// category), for tests that read what was logged.
class CapturedLog {
public:
    CapturedLog() {
        lines().clear();
        qInstallMessageHandler(&CapturedLog::capture);
    }
    ~CapturedLog() { qInstallMessageHandler(nullptr); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    static void capture(QtMsgType, const QMessageLogContext& context, const QString& message) {
        lines() << message;
        if (context.category && qstrcmp(context.category, "default") != 0) {
            lines() << QString::fromLatin1(context.category);
        }
    }
};

} // namespace velmora::testing
