#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace orn::engine {

// Sound samples under a name: interleaved floats in -1..1, a channel count and a rate.
class AudioClip : public Object {
public:
    // Ten minutes of 48 kHz stereo: the most a clip holds.
    static constexpr long long maxTotalSamples = 48000LL * 600 * 2;

    // Already in the object table; lengthSamples is per channel. Null (logged) when the
    // channel count or the frequency is not positive, lengthSamples is negative, or the
    // clip would hold more than maxTotalSamples.
    static std::shared_ptr<AudioClip> create(std::string name, int lengthSamples, int channels, int frequency);
    // From the stored form in bundles: u32 frequency, u16 channels, then interleaved 16-bit
    // samples, little-endian. nullptr with `why` filled when the bytes are not that form.
    static std::shared_ptr<AudioClip> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);

    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    float length() const { return float(samples_) / float(frequency_); }

    // Copies from sample offset on into out (as many as fit); false (logged) when the
    // offset is outside the clip.
    bool getData(std::vector<float>& out, int offsetSamples) const;
    // Copies data in from offset on; what runs past the end is dropped.
    bool setData(const std::vector<float>& data, int offsetSamples);
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, int samples, int channels, int frequency);

    int samples_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace orn::engine
