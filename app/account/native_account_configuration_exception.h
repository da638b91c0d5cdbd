#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// Sign-in is not configured or not possible with this identity provider; the
// message is fixed text.
class NativeAccountConfigurationException : public std::runtime_error {
public:
    explicit NativeAccountConfigurationException(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace velmora
