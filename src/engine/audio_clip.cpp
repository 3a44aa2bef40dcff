/*
 * Decodes an audio clip from its stored bytes, checking the header and the size of what follows
 * before any sample is read and handing the finished clip to adopt.
 */
#include "engine/audio_clip.h"

#include "engine/little_endian.h"

namespace orn::engine {

std::shared_ptr<AudioClip> AudioClip::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    LittleEndianReader reader(bytes);
    uint32_t frequency = 0;
    uint16_t channels = 0;
    // The zero check on channels comes before the modulo, which would otherwise divide by zero.
    // Stereo needs a multiple of 4 bytes.
    if (!reader.read(frequency) || !reader.read(channels) || frequency == 0 || channels == 0 ||
        reader.remaining() % (2 * channels) != 0) {
        why = "an audio clip needs a frequency, a channel count and whole sample frames";
        return nullptr;
    }
    std::vector<int16_t> samples(reader.remaining() / 2);
    for (int16_t& sample : samples) {
        uint16_t raw = 0;
        reader.read(raw);
        sample = static_cast<int16_t>(raw);
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), frequency, channels, std::move(samples)));
    adopt(clip);
    return clip;
}

}  // namespace orn::engine
