#include "platform/speex_voice_codec.h"

#include <algorithm>

#include <speex/speex.h>

namespace orn::platform {

namespace {

// A bit-stream over a buffer of ours, sized beforehand: the library would otherwise grow
// its own with a printed notice, or cut what does not fit.
struct Bits {
    SpeexBits bits;
};

class Coder {
public:
    Coder(bool encoder)
        : encoder_(encoder), state_(encoder ? speex_encoder_init(&speex_nb_mode) : speex_decoder_init(&speex_nb_mode)) {
        if (!encoder) {
            int enhance = 1;
            speex_decoder_ctl(state_, SPEEX_SET_ENH, &enhance);
        }
    }
    ~Coder() {
        if (encoder_)
            speex_encoder_destroy(state_);
        else
            speex_decoder_destroy(state_);
    }
    Coder(const Coder&) = delete;
    Coder& operator=(const Coder&) = delete;
    void* get() const { return state_; }

private:
    bool encoder_;
    void* state_;
};

// Room for one frame at the highest narrowband rate (sub-mode 7, 492 bits).
constexpr std::size_t kMaxFrameBytes = 64;
// The fewest bits a narrowband frame takes (the 4-bit mode of sub-mode 0 and the
// wideband flag), so a stream of b bits holds at most b / 5 frames.
constexpr std::size_t kMinFrameBits = 5;

}  // namespace

VoiceCodecResult SpeexVoiceCodec::encode(std::span<const uint8_t> pcm) {
    VoiceCodecResult result;
    const std::size_t n = pcm.size() / 2;
    if (n > std::size_t(INT32_MAX)) return result;
    result.sampleCount = int32_t(n);
    Coder coder(true);
    std::vector<uint8_t> stream(((n + kFrameSamples - 1) / kFrameSamples) * kMaxFrameBytes + 8);
    Bits bits;
    speex_bits_init_buffer(&bits.bits, stream.data(), int(stream.size()));
    spx_int16_t frame[kFrameSamples];
    for (std::size_t at = 0; at < n; at += kFrameSamples) {
        std::fill(std::begin(frame), std::end(frame), spx_int16_t(0));
        for (std::size_t i = 0; i < kFrameSamples && at + i < n; ++i)
            frame[i] = spx_int16_t(uint16_t(pcm[2 * (at + i)] | pcm[2 * (at + i) + 1] << 8));
        speex_encode_int(coder.get(), frame, &bits.bits);
    }
    std::vector<uint8_t> out(pcm.size() + 4);
    for (int k = 0; k < 4; ++k) out[std::size_t(k)] = uint8_t(uint32_t(n) >> (8 * k));
    int written = n ? speex_bits_write(&bits.bits, reinterpret_cast<char*>(out.data() + 4), int(pcm.size())) : 0;
    if (written <= 0) return result;
    out.resize(4 + std::size_t(written));
    result.bytes = std::move(out);
    return result;
}

VoiceCodecResult SpeexVoiceCodec::decode(std::span<const uint8_t> message) {
    VoiceCodecResult result;
    if (message.size() < 4) return result;
    int32_t n = int32_t(uint32_t(message[0]) | uint32_t(message[1]) << 8 | uint32_t(message[2]) << 16 |
                        uint32_t(message[3]) << 24);
    result.sampleCount = n;
    const std::size_t streamBytes = message.size() - 4;
    const std::size_t frames = n > 0 ? (std::size_t(n) + kFrameSamples - 1) / kFrameSamples : 0;
    if (n <= 0 || n > kMaxSamples || frames > streamBytes * 8 / kMinFrameBits) return result;
    if (streamBytes > std::size_t(INT32_MAX)) return result;

    Coder coder(false);
    std::vector<uint8_t> stream(message.begin() + 4, message.end());
    Bits bits;
    speex_bits_set_bit_buffer(&bits.bits, stream.data(), int(stream.size()));
    std::vector<uint8_t> pcm(std::size_t(n) * 2);
    spx_int16_t frame[kFrameSamples];
    for (std::size_t f = 0; f < frames; ++f) {
        if (speex_bits_remaining(&bits.bits) < int(kMinFrameBits)) return result;
        if (speex_decode_int(coder.get(), &bits.bits, frame) != 0 || speex_bits_remaining(&bits.bits) < 0)
            return result;
        for (std::size_t i = 0; i < kFrameSamples && f * kFrameSamples + i < std::size_t(n); ++i) {
            auto v = uint16_t(frame[i]);
            pcm[2 * (f * kFrameSamples + i)] = uint8_t(v & 0xFF);
            pcm[2 * (f * kFrameSamples + i) + 1] = uint8_t(v >> 8);
        }
    }
    result.bytes = std::move(pcm);
    return result;
}

}  // namespace orn::platform
