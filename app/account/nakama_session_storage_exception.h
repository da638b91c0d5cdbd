#pragma once

#include <stdexcept>

namespace velmora {

// The secure credential store could not be read or written.
class NakamaSessionStorageException : public std::runtime_error {
public:
    NakamaSessionStorageException()
        : std::runtime_error("Encrypted Nakama session storage is unavailable.") {}
};

} // namespace velmora
