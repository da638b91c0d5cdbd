#pragma once

#include "app/tactile/secure_random_source.h"

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

namespace velmora::testing {

// A secure source that hands out the values it was given, in order, and
// remembers the bounds it was asked for.
class ScriptedRandomSource final : public SecureRandomSource {
public:
    explicit ScriptedRandomSource(std::deque<std::uint64_t> values = {})
        : _values(std::move(values)) {}

    void push(std::uint64_t value) { _values.push_back(value); }

    std::uint64_t nextInt(std::uint64_t bound) override {
        if (_values.empty()) {
            throw std::logic_error("ScriptedRandomSource ran out of values");
        }
        bounds.push_back(bound);
        const std::uint64_t value = _values.front();
        _values.pop_front();
        if (value >= bound) {
            throw std::logic_error("ScriptedRandomSource value out of bound");
        }
        return value;
    }

    std::vector<std::uint64_t> bounds;

private:
    std::deque<std::uint64_t> _values;
};

} // namespace velmora::testing
