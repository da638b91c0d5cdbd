#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Encodes mono 44.1 kHz samples as a constant-bit-rate MP3 (libmp3lame)
// without a VBR header, so the bytes depend only on the samples.
std::vector<unsigned char> encodeMp3(const std::vector<float>& samples);

} // namespace assetgen
