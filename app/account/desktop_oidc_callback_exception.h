#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// The desktop loopback sign-in could not finish; the message is fixed text the
// account screen may show.
class DesktopOidcCallbackException : public std::runtime_error {
public:
    explicit DesktopOidcCallbackException(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace velmora
