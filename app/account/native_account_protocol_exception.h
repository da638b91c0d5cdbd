#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A reply of the identity service or an account RPC broke its contract; the
// message is fixed text.
class NativeAccountProtocolException : public std::runtime_error {
public:
    explicit NativeAccountProtocolException(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace velmora
