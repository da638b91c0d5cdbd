#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// The game server answered a request with an error: its numeric (gRPC) status
// code and its message text, which server functions fill with a JSON object.
class NakamaServerError : public std::runtime_error {
public:
    NakamaServerError(int code, QString message)
        : std::runtime_error("Nakama server error " + std::to_string(code)), _code(code),
          _message(std::move(message)) {}
    int code() const { return _code; }
    const QString& message() const { return _message; }

private:
    int _code;
    QString _message;
};

} // namespace velmora
