#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// A place lookup that could not be answered; the message is fixed text.
class AdventurePlaceException : public std::runtime_error {
public:
    explicit AdventurePlaceException(QString message)
        : std::runtime_error(message.toStdString()), _message(std::move(message)) {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

} // namespace velmora
