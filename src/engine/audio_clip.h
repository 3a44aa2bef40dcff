#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace orn::engine {

// 16-bit PCM sound. Stored as u32 frequency, u16 channels, then the interleaved samples.
class AudioClip : public Object {
public:
    // nullptr with why filled when the bytes are not that form.
    static std::shared_ptr<AudioClip> decode(std::string name, const std::vector<uint8_t>& bytes, std::string& why);

    uint32_t frequency() const { return frequency_; }
    uint16_t channels() const { return channels_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    float length() const { return float(samples_.size()) / float(channels_) / float(frequency_); }

private:
    AudioClip(std::string name, uint32_t frequency, uint16_t channels, std::vector<int16_t> samples)
        : Object(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {}

    uint32_t frequency_;
    uint16_t channels_;
    std::vector<int16_t> samples_;
};

}  // namespace orn::engine
