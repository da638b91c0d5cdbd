#pragma once

#include <cstdint>
#include <memory>

namespace velmora {

// Source of unpredictable integers for deciding outcomes. The seam lets tests
// feed fixed values.
class SecureRandomSource {
public:
    virtual ~SecureRandomSource() = default;
    // Uniform in [0, bound); bound is at least 1.
    virtual std::uint64_t nextInt(std::uint64_t bound) = 0;
};

// The platform's secure generator (the system's entropy source); safe to use
// from any thread.
class SystemSecureRandom final : public SecureRandomSource {
public:
    std::uint64_t nextInt(std::uint64_t bound) override;

    // One process-wide instance.
    static std::shared_ptr<SecureRandomSource> shared();
};

} // namespace velmora
