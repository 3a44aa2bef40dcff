#include "platform/speex_voice_codec.h"

#include <algorithm>

#include <speex/speex.h>

#include "core/config.h"
#include "core/log.h"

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

// The notice the decoder would print to standard error for the next frame's header, or
// null. It reads the header as the narrowband decoder does (up to two wideband layers
// skipped, in-band requests skipped, then the 4-bit mode) on a copy of the bit-stream, so
// that a corrupt message is refused here and its notice goes to the log instead: a peer's
// message must not write to the process's standard error.
const char* headerNotice(SpeexBits bits) {
    constexpr const char* kInvalidMode = "Invalid mode encountered. The stream is corrupted.";
    // The bits of a wideband layer by its sub-mode, as the narrowband decoder skips them
    // (its own table, header included: a layer of sub-mode 0 steps back onto its header).
    constexpr int kWidebandBits[8] = {0, 36, 112, 192, 352, 0, 0, 0};
    auto skipWideband = [&] { speex_bits_advance(&bits, kWidebandBits[speex_bits_unpack_unsigned(&bits, 3) & 7] - 4); };
    for (;;) {
        if (speex_bits_remaining(&bits) < 5) return nullptr;
        if (speex_bits_unpack_unsigned(&bits, 1)) {
            skipWideband();
            if (speex_bits_remaining(&bits) < 5) return nullptr;
            if (speex_bits_unpack_unsigned(&bits, 1)) {
                skipWideband();
                if (speex_bits_unpack_unsigned(&bits, 1))
                    return "More than two wideband layers found. The stream is corrupted.";
            }
        }
        if (speex_bits_remaining(&bits) < 4) return nullptr;
        unsigned mode = speex_bits_unpack_unsigned(&bits, 4);
        if (mode == 14) {
            // An in-band request; none is handled, so its size follows from its id.
            unsigned id = speex_bits_unpack_unsigned(&bits, 4);
            speex_bits_advance(&bits, id < 2 ? 1 : id < 8 ? 4 : id < 10 ? 8 : id < 12 ? 16 : id < 14 ? 32 : 64);
        } else if (mode == 13) {
            // A user in-band request: its size in bytes, then 5 bits more.
            unsigned bytes = speex_bits_unpack_unsigned(&bits, 4);
            speex_bits_advance(&bits, int(5 + 8 * bytes));
        } else if (mode > 8 && mode != 15) {
            return kInvalidMode;
        } else {
            return nullptr;
        }
    }
}

}  // namespace

VoiceCodecResult SpeexVoiceCodec::encode(std::span<const uint8_t> pcm) {
    VoiceCodecResult result;
    // What decode would refuse is refused here too: a count beyond the capture, or a
    // stream longer than the budget of the input's own size (a few samples only).
    const std::size_t n = pcm.size() / 2;
    result.sampleCount = int32_t(std::min<std::size_t>(n, INT32_MAX));
    if (n > std::size_t(kMaxSamples)) return result;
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
    if (std::size_t(speex_bits_nbytes(&bits.bits)) > pcm.size()) return result;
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
        if (const char* notice = headerNotice(bits.bits)) {
            if (OrnConfig::isDebug) OrnLog::Log(std::string("speex notification: ") + notice, OrnLog::LogType::Sound);
            return result;
        }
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
