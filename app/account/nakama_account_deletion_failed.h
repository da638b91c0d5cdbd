/*
 * Reports a failed account deletion as an exception that carries the reason text and, where there
 * is one, a status code.
 */
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace velmora {

// The game server did not delete the player account.
class NakamaAccountDeletionFailed : public std::runtime_error {
public:
    // The base class is initialised first, so reason is still intact there before it moves into
    // _reason.
    NakamaAccountDeletionFailed(QString reason, std::optional<int> statusCode)
        : std::runtime_error("Nakama did not delete the player account: " + reason.toStdString()),
          _reason(std::move(reason)), _statusCode(statusCode) {}
    const QString& reason() const { return _reason; }
    const std::optional<int>& statusCode() const { return _statusCode; }

private:
    QString _reason;
    std::optional<int> _statusCode;
};

} // namespace velmora
