/*
 * Mixes short sound effects into one mono sample buffer. Tones and noise bursts are summed sample
 * by sample into what is already there, and the square, metal and click voices are layered from
 * those two. Since voices only add, their order matters little and the sum may pass 1.0 until
 * finish() rescales it, so finish() comes last.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {
constexpr double kTau = 2.0 * std::numbers::pi;
}

Buffer::Buffer(double seconds) : _samples(std::size_t(std::lround(seconds * kSampleRate)), 0.0f) {}

// Samples past the end are dropped, so a voice may outlast the buffer without growing it.
void Buffer::add(std::size_t index, double value) {
    if (index < _samples.size()) {
        _samples[index] += float(value);
    }
}

void Buffer::tone(double start, double length, double freq, double gain, double decay, double glide,
                  double attack) {
    const auto first = std::size_t(std::lround(start * kSampleRate));
    const auto count = std::size_t(std::lround(length * kSampleRate));
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        const double envelope = std::min(1.0, t / attack) * std::exp(-decay * t);
        // Phase is accumulated rather than computed from t, so the wave stays continuous while
        // glide bends the frequency.
        phase += kTau * freq * std::pow(glide, t) / kSampleRate;
        add(first + i, gain * envelope * std::sin(phase));
    }
}

void Buffer::square(double start, double length, double freq, double gain, double decay) {
    for (int harmonic = 1; harmonic <= 7; harmonic += 2) {
        tone(start, length, freq * harmonic, gain / harmonic, decay + harmonic * 1.5);
    }
}

void Buffer::noise(double start, double length, double gain, double decay, double cutoff,
                   std::uint32_t seed) {
    Noise source(seed);
    const auto first = std::size_t(std::lround(start * kSampleRate));
    const auto count = std::size_t(std::lround(length * kSampleRate));
    // Smoothing factor of the low-pass: a 500 Hz cutoff gives about 0.07, 9000 Hz about 0.72, so
    // higher cutoffs follow the raw noise more closely.
    const double alpha = 1.0 - std::exp(-kTau * cutoff / kSampleRate);
    double filtered = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        filtered += alpha * (source.next() - filtered);
        add(first + i, gain * std::min(1.0, t / 0.001) * std::exp(-decay * t) * filtered);
    }
}

void Buffer::metal(double start, double freq, double gain, double decay) {
    static constexpr double kRatios[] = {1.0, 2.76, 5.40, 8.93};
    static constexpr double kGains[] = {1.0, 0.55, 0.32, 0.18};
    for (int i = 0; i < 4; ++i) {
        // After 6 / decay seconds the base partial has fallen to e^-6, about 0.25%; decay 5 gives
        // 1.2 s.
        tone(start, std::min(1.5, 6.0 / decay), freq * kRatios[i], gain * kGains[i],
             decay * (1.0 + 0.6 * i), 1.0, 0.001);
    }
}

void Buffer::click(double start, double gain, double pitch, std::uint32_t seed) {
    noise(start, 0.02, gain, 260.0, 9000.0, seed);
    tone(start, 0.03, pitch, gain * 0.6, 180.0, 0.6, 0.0005);
}

void Buffer::finish(double peak) {
    float loudest = 0.0f;
    for (const float s : _samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer is left alone, avoiding a division by zero.
    if (loudest > 0.0f) {
        const float scale = float(peak) / loudest;
        for (float& s : _samples) {
            s *= scale;
        }
    }
    // 44100 / 200 is 220 samples, about 5 ms; the last is multiplied by zero, so playback ends
    // without a click.
    const std::size_t fade = std::min<std::size_t>(_samples.size(), kSampleRate / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        _samples[_samples.size() - 1 - i] *= float(i) / float(fade);
    }
}

} // namespace assetgen
