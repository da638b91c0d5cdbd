#pragma once

#include <QString>

#include <chrono>
#include <stdexcept>

namespace velmora {

// The whole request, from sending to the end of the body, took longer than
// its deadline; the connection has been aborted.
class AccountHttpTimeout : public std::runtime_error {
public:
    explicit AccountHttpTimeout(std::chrono::milliseconds deadline)
        : std::runtime_error("Account HTTP deadline exceeded"), _deadline(deadline) {}
    std::chrono::milliseconds deadline() const { return _deadline; }

private:
    std::chrono::milliseconds _deadline;
};

// The request was aborted by closing its client. The text names the address
// without its query.
class AccountHttpAborted : public std::runtime_error {
public:
    explicit AccountHttpAborted(const QString& address)
        : std::runtime_error("Account request was aborted: " + address.toStdString()) {}
};

// The connection failed before a complete response arrived (refused, reset,
// TLS handshake or certificate failure).
class AccountHttpTransportError : public std::runtime_error {
public:
    explicit AccountHttpTransportError(const QString& reason)
        : std::runtime_error("Account HTTP transport failed: " + reason.toStdString()) {}
};

} // namespace velmora
