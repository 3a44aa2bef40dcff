/*
 * Holds interleaved float samples and copies ranges of them in and out. Both create and decode end
 * in the same checked construction, so a clip's channel count and frequency are positive and its
 * size is within the limit. Offsets count samples per channel and are multiplied by channels_ to
 * index data_.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/bundles/little_endian.h"
#include "engine/log.h"

namespace orn::engine {

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : Object(std::move(name)),
      samples_(samples),
      channels_(channels),
      frequency_(frequency),
      data_(std::size_t(samples) * std::size_t(channels), 0.0f) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, int lengthSamples, int channels, int frequency) {
    // Widened before multiplying, as the product of two ints could overflow and slip under the
    // limit.
    if (channels <= 0 || frequency <= 0 || lengthSamples < 0 || (long long)lengthSamples * channels > maxTotalSamples) {
        Log::error(fmt::format("AudioClip '{}' refused: {} samples, {} channels, {} Hz", name, lengthSamples, channels,
                               frequency));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), lengthSamples, channels, frequency));
    adopt(clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why) {
    LittleEndianReader reader(bytes);
    uint32_t frequency = 0;
    uint16_t channels = 0;
    // The remainder must divide into whole frames of 2 * channels bytes: stereo takes 4 bytes a
    // frame, so 10 bytes are refused. Zero channels are ruled out first, which keeps the modulo
    // from dividing by zero.
    if (!reader.read(frequency) || !reader.read(channels) || frequency == 0 || frequency > INT32_MAX || channels == 0 ||
        reader.remaining() % (2 * channels) != 0) {
        why = "an audio clip needs a frequency, a channel count and whole sample frames";
        return nullptr;
    }
    const auto frames = reader.remaining() / 2 / channels;
    if ((long long)frames * channels > maxTotalSamples) {
        why = "an audio clip holds at most " + std::to_string(maxTotalSamples) + " samples";
        return nullptr;
    }
    auto clip = create(std::move(name), int(frames), channels, int(frequency));
    if (!clip) {
        why = "the clip was refused";
        return nullptr;
    }
    for (float& sample : clip->data_) {
        uint16_t raw = 0;
        reader.read(raw);
        // The cast restores the sign. Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5,
        // while 32767 ends just below 1.
        sample = float(static_cast<int16_t>(raw)) / 32768.0f;
    }
    return clip;
}

bool AudioClip::getData(std::vector<float>& out, int offsetSamples) const {
    std::size_t start = std::size_t(std::max(offsetSamples, 0)) * std::size_t(channels_);
    if (offsetSamples < 0 || offsetSamples > samples_) {
        Log::error(fmt::format("AudioClip '{}': offset {} outside its {} samples", name(), offsetSamples, samples_));
        return false;
    }
    // The caller's size of out decides how much is copied. In a stereo clip of 100 samples, offset
    // 90 starts at value 180, so at most 20 values follow; offset 100 is accepted and copies none.
    std::size_t count = std::min(out.size(), data_.size() - start);
    std::copy_n(data_.begin() + std::ptrdiff_t(start), count, out.begin());
    return true;
}

bool AudioClip::setData(const std::vector<float>& data, int offsetSamples) {
    if (offsetSamples < 0 || offsetSamples > samples_) {
        Log::error(fmt::format("AudioClip '{}': offset {} outside its {} samples", name(), offsetSamples, samples_));
        return false;
    }
    std::size_t start = std::size_t(offsetSamples) * std::size_t(channels_);
    std::size_t count = std::min(data.size(), data_.size() - start);
    std::copy_n(data.begin(), count, data_.begin() + std::ptrdiff_t(start));
    return true;
}

}  // namespace orn::engine
