/*
 * Turns the bytes of a WAVE file into mono float samples. A file is read whole into memory, its
 * chunks are walked until the sound data is found, the format is checked, and each frame is then
 * decoded channel by channel and averaged. The format chunk has to come before the data chunk,
 * because the walk ends at the data. Failures come back as nullopt with the reason in the error
 * string.
 */
#include "engine/audio/wav_file.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace orn::engine {

namespace {

uint32_t u32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Integer samples are divided by half their range, so 16-bit -32768 gives -1 and 32767 just under
// 1. 8-bit samples are unsigned with silence at 128: 0 gives -1, 255 gives 0.9921875. Float
// samples pass through unscaled.
float sampleAt(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        uint32_t raw = u32(p);
        std::memcpy(&f, &raw, 4);
        return f;
    }
    switch (bits) {
        case 8:
            return (float(p[0]) - 128.0f) / 128.0f;
        case 16:
            return float(int16_t(u16(p))) / 32768.0f;
        case 24:
            // The three bytes fill the top of the word so that the shift back down carries the
            // sign: FF FF FF becomes -1, not 16777215.
            return float(int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8) / 8388608.0f;
        default:
            return float(double(int32_t(u32(p))) / 2147483648.0);
    }
}

}  // namespace

std::optional<WavSound> parseWav(const std::vector<unsigned char>& bytes, std::string& error) {
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= size;) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t length = u32(chunk + 4);
        std::size_t body = at + 8;
        // Cannot wrap, as the loop condition leaves at least eight bytes for the chunk header.
        std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) break;
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = u32(chunk + 12);
            bits = u16(chunk + 22);
            if (format == 0xFFFE && length >= 40 && available >= 40) format = u16(chunk + 32);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(length, available);  // a truncated file keeps what it has
            break;
        }
        if (length > available) break;
        // Chunks are padded to an even length: a length of 5 moves on by 6 bytes.
        at = body + length + (length & 1);
    }
    bool isFloat = format == 3 && bits == 32;
    bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isPcm) {
        error = "only PCM and 32-bit float WAVE files are read";
        return std::nullopt;
    }
    if (channels <= 0 || rate == 0 || rate > 1000000 || !data) {
        error = "WAVE file without a valid format or data chunk";
        return std::nullopt;
    }
    std::size_t frameBytes = std::size_t(channels) * std::size_t(bits / 8);
    // A partial last frame is dropped: 10 bytes of 16-bit stereo, 4 per frame, give 2 frames.
    std::size_t frames = dataSize / frameBytes;
    WavSound sound;
    sound.frequency = int(rate);
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += sampleAt(data + i * frameBytes + std::size_t(c) * (bits / 8), bits, isFloat);
        sound.samples[i] = sum / float(channels);
    }
    return sound;
}

std::optional<WavSound> readWavFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto sound = parseWav(bytes, error);
    if (!sound) error = path + ": " + error;
    return sound;
}

}  // namespace orn::engine
