#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Mono float samples in -1..1 with a few building blocks for short effects.
// Everything is a pure function of its arguments (noise comes from a seeded
// generator), so the same build always writes the same bytes.
class Buffer {
public:
    explicit Buffer(double seconds);

    std::vector<float>& samples() { return _samples; }
    const std::vector<float>& samples() const { return _samples; }
    double seconds() const { return double(_samples.size()) / kSampleRate; }

    // A partial with exponential decay; `glide` multiplies the frequency per second.
    void tone(double start, double length, double freq, double gain, double decay,
              double glide = 1.0, double attack = 0.004);
    // A square-ish tone (odd harmonics), brighter than a sine.
    void square(double start, double length, double freq, double gain, double decay);
    // Band-limited noise burst: white noise through a one-pole low-pass at `cutoff` Hz.
    void noise(double start, double length, double gain, double decay, double cutoff,
               std::uint32_t seed);
    // A struck metal: inharmonic partials over a base frequency.
    void metal(double start, double freq, double gain, double decay);
    // A short click: a noise tick and a high partial.
    void click(double start, double gain, double pitch, std::uint32_t seed);

    // Scales the peak to `peak` and fades the last few milliseconds out.
    void finish(double peak = 0.89);

private:
    void add(std::size_t index, double value);
    std::vector<float> _samples;
};

// xorshift32, enough for noise.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed == 0 ? 0x9E3779B9u : seed) {}
    double next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return double(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

} // namespace assetgen
