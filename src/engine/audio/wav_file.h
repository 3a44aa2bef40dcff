#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orn::engine {

// The samples of a RIFF/WAVE file of 8-, 16-, 24- or 32-bit PCM or 32-bit float, mixed
// down to one channel.
struct WavSound {
    int frequency = 0;
    std::vector<float> samples;
};

// nullopt with a reason in `error` for a missing, short or malformed file.
std::optional<WavSound> readWavFile(const std::string& path, std::string& error);
std::optional<WavSound> parseWav(const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace orn::engine
