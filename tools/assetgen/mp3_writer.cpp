/*
 * Takes one LAME encoder from set-up to flush: settings, lame_init_params, 16-bit conversion,
 * encoding, then the flush that emits what the encoder still holds. A failing step throws
 * std::runtime_error, and the unique_ptr closes the encoder on that path too.
 */
#include "mp3_writer.h"

#include "synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace assetgen {

std::vector<unsigned char> encodeMp3(const std::vector<float>& samples) {
    const std::unique_ptr<lame_global_flags, decltype(&lame_close)> flags(lame_init(), lame_close);
    if (!flags) {
        throw std::runtime_error("lame_init failed");
    }
    lame_set_num_channels(flags.get(), 1);
    lame_set_mode(flags.get(), MONO);
    lame_set_in_samplerate(flags.get(), kSampleRate);
    lame_set_out_samplerate(flags.get(), kSampleRate);
    lame_set_brate(flags.get(), 96);
    lame_set_VBR(flags.get(), vbr_off);
    lame_set_quality(flags.get(), 2);
    lame_set_bWriteVbrTag(flags.get(), 0);
    if (lame_init_params(flags.get()) < 0) {
        throw std::runtime_error("lame_init_params failed");
    }

    std::vector<short> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamped before scaling, because 1.2 would become 39320, which does not fit a 16-bit
        // sample.
        const float clamped = std::max(-1.0f, std::min(1.0f, samples[i]));
        pcm[i] = short(clamped * 32767.0f);
    }
    // LAME's worst case is 1.25 bytes per sample plus 7200; the second 7200 leaves room for the
    // flush.
    std::vector<unsigned char> out(pcm.size() * 5 / 4 + 7200 + 7200);
    const int written = lame_encode_buffer(flags.get(), pcm.data(), nullptr, int(pcm.size()),
                                           out.data(), int(out.size()));
    if (written < 0) {
        throw std::runtime_error("lame_encode_buffer failed");
    }
    const int flushed =
        lame_encode_flush(flags.get(), out.data() + written, int(out.size()) - written);
    if (flushed < 0) {
        throw std::runtime_error("lame_encode_flush failed");
    }
    out.resize(std::size_t(written + flushed));
    return out;
}

} // namespace assetgen
