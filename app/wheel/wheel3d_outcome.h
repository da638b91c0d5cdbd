#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

namespace velmora {

// The slice a spin must stop on, drawn before the wheel moves. Outcomes the
// wheel makes itself (a glide onto whatever slice is under the pointer) carry
// only the index.
struct Wheel3dOutcome {
    int sliceIndex = 0;
    std::optional<QString> label;
    std::optional<QString> id;

    friend bool operator==(const Wheel3dOutcome&, const Wheel3dOutcome&) = default;
};

inline size_t qHash(const Wheel3dOutcome& outcome, size_t seed = 0) noexcept {
    // An absent text and an empty one must hash apart, as they compare apart.
    const auto text = [](const std::optional<QString>& value) {
        return value ? ::qHash(*value) * 2 + 1 : size_t{0};
    };
    return qHashMulti(seed, outcome.sliceIndex, text(outcome.label), text(outcome.id));
}

} // namespace velmora

template <> struct std::hash<velmora::Wheel3dOutcome> {
    size_t operator()(const velmora::Wheel3dOutcome& outcome) const noexcept {
        return velmora::qHash(outcome);
    }
};
