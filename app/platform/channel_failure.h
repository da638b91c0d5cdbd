#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A platform channel answered with an error (or nothing handles it).
class ChannelFailure : public std::runtime_error {
public:
    ChannelFailure(QString channel, QString code, QString message)
        : std::runtime_error(message.toStdString()), _channel(std::move(channel)),
          _code(std::move(code)), _message(std::move(message)) {}
    const QString& channel() const { return _channel; }
    const QString& code() const { return _code; }
    const QString& message() const { return _message; }

private:
    QString _channel;
    QString _code;
    QString _message;
};

} // namespace velmora
