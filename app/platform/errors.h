#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// Misuse of a stage, controller or service: the message is fixed text.
class StateError : public std::logic_error {
public:
    explicit StateError(const std::string& message) : std::logic_error(message) {}
};

// An invalid argument; the message names the argument.
class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string name, const std::string& message)
        : std::invalid_argument(message), _name(std::move(name)) {}
    const std::string& name() const { return _name; }

private:
    std::string _name;
};

// Input to a parser or codec that does not have the expected form.
class FormatError : public std::runtime_error {
public:
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace velmora
