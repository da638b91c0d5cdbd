#pragma once

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

// Helpers shared by the fuzz targets: one Qt application for the whole run,
// the input as text, and a check that stops the run on a broken promise.
namespace velmora::fuzz {

inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "velmora-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline QString text(const std::uint8_t* data, std::size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Found faults must stop the fuzzer, in release builds too.
inline void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

} // namespace velmora::fuzz
