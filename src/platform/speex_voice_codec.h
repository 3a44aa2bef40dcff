#pragma once
// The voice message form: a signed 32-bit little-endian sample count, then the Speex
// narrowband bit-stream of those samples, 160-sample frames packed back to back. Each
// message is coded from a fresh codec state, so it decodes the same wherever it lands.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orn::platform {

struct VoiceCodecResult {
    std::optional<std::vector<uint8_t>> bytes;
    int32_t sampleCount = 0;  // the count written or read (for the log)
};

class SpeexVoiceCodec {
public:
    static constexpr int kFrameSamples = 160;
    // The longest message: the 25-second capture at 8000 Hz.
    static constexpr int32_t kMaxSamples = 25 * 8000;

    // 16-bit little-endian PCM in; nothing when there are no samples, more than
    // kMaxSamples, or (for a few samples) more stream than input bytes: what decode refuses.
    static VoiceCodecResult encode(std::span<const uint8_t> pcm);
    // A stored message in, 16-bit PCM out. Refused (nothing) for a count that is not
    // positive, beyond kMaxSamples, or more than the bit-stream holds, and for a corrupt
    // stream (whose codec notice goes to the log, never to standard error); a last partial
    // frame is decoded and cut to the count.
    static VoiceCodecResult decode(std::span<const uint8_t> message);
};

}  // namespace orn::platform
