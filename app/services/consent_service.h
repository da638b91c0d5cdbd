#pragma once

namespace velmora {

// Consent is never asked for; the legal links obtain the instance.
class ConsentService {
public:
    static ConsentService& instance();
};

} // namespace velmora
