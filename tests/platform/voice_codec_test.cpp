// The stored voice form against libspeex itself: a round trip keeps the signal, our stream
// decodes with a decoder set up here by hand and the other way round, and stored counts
// that the stream cannot back are refused.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <random>

#include <unistd.h>

#include <gtest/gtest.h>
#include <speex/speex.h>

#include "../core/log_capture.h"
#include "platform/speex_voice_codec.h"
#include "platform/voice_fuzz_entry.h"

namespace orn::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Two sines at 440 and 1250 Hz, sampled at 8 kHz. Their amplitudes add up to at most 11000, well
// inside the int16_t range, so nothing clips.
std::vector<int16_t> tone(int samples) {
    std::vector<int16_t> s(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        s[std::size_t(i)] = int16_t(8000 * std::sin(2 * std::numbers::pi * 440 * i / 8000.0) +
                                    3000 * std::sin(2 * std::numbers::pi * 1250 * i / 8000.0));
    return s;
}

// Writes 16-bit samples low byte first. The cast to uint16_t makes the shift work on the bit
// pattern, so -2 becomes FE FF.
Bytes pcm(const std::vector<int16_t>& samples) {
    Bytes b;
    for (int16_t v : samples) {
        b.push_back(uint8_t(uint16_t(v) & 0xFF));
        b.push_back(uint8_t(uint16_t(v) >> 8));
    }
    return b;
}

// The inverse of pcm; an odd last byte would be ignored.
std::vector<int16_t> samplesOf(const Bytes& b) {
    std::vector<int16_t> s(b.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t(uint16_t(b[2 * i] | b[2 * i + 1] << 8));
    return s;
}

// Signal to noise in dB, after lining the output up with the input (the codec delays).
double snr(const std::vector<int16_t>& in, const std::vector<int16_t>& out) {
    double best = -100;
    // Tries delays up to 400 samples, 50 ms at 8 kHz, and keeps the best ratio.
    for (int lag = 0; lag <= 400; ++lag) {
        double signal = 0, noise = 0;
        // The first 800 samples, 100 ms, are left out so that the codec's start does not weigh on
        // the result.
        for (std::size_t i = 800; i + std::size_t(lag) < out.size() && i < in.size(); ++i) {
            double x = in[i], y = out[i + std::size_t(lag)];
            signal += x * x;
            noise += (x - y) * (x - y);
        }
        // Avoids a division by zero, also when a lag leaves no samples to compare.
        if (noise > 0) best = std::max(best, 10 * std::log10(signal / noise));
    }
    return best;
}

// libspeex used directly: one bit-stream, frames back to back.
std::vector<int16_t> referenceDecode(const Bytes& message, int frames) {
    void* dec = speex_decoder_init(&speex_nb_mode);
    SpeexBits bits;
    speex_bits_init(&bits);
    // The first four bytes hold the sample count and are not part of the Speex stream. One
    // SpeexBits serves the whole message because frames do not start on byte boundaries.
    speex_bits_read_from(&bits, reinterpret_cast<const char*>(message.data() + 4), int(message.size() - 4));
    std::vector<int16_t> out(std::size_t(frames) * 160);
    for (int f = 0; f < frames; ++f) EXPECT_EQ(speex_decode_int(dec, &bits, out.data() + f * 160), 0) << f;
    speex_bits_destroy(&bits);
    speex_decoder_destroy(dec);
    return out;
}

// Builds a message in the stored form with libspeex alone. The number of samples must be a
// multiple of 160, since each step copies a full frame.
Bytes referenceEncode(const std::vector<int16_t>& samples) {
    void* enc = speex_encoder_init(&speex_nb_mode);
    SpeexBits bits;
    speex_bits_init(&bits);
    std::vector<int16_t> frame(160);
    for (std::size_t at = 0; at < samples.size(); at += 160) {
        // speex_encode_int takes a buffer it may write to, so it gets a copy and the input stays
        // usable for the comparison.
        std::copy_n(samples.begin() + std::ptrdiff_t(at), 160, frame.begin());
        speex_encode_int(enc, frame.data(), &bits);
    }
    // The size is known only after the last frame has been encoded; the four extra bytes take the
    // sample count, low byte first.
    Bytes out(4 + std::size_t(speex_bits_nbytes(&bits)));
    uint32_t n = uint32_t(samples.size());
    for (int k = 0; k < 4; ++k) out[std::size_t(k)] = uint8_t(n >> (8 * k));
    speex_bits_write(&bits, reinterpret_cast<char*>(out.data() + 4), int(out.size() - 4));
    speex_bits_destroy(&bits);
    speex_encoder_destroy(enc);
    return out;
}

TEST(SpeexVoiceCodec, OneSecondHasItsHeaderAndFiftyFrames) {
    auto encoded = SpeexVoiceCodec::encode(pcm(tone(8000))).bytes;
    ASSERT_TRUE(encoded);
    // The header is the sample count, low byte first: 8000 is 0x1F40, hence 40 1F 00 00.
    EXPECT_EQ(Bytes(encoded->begin(), encoded->begin() + 4), (Bytes{0x40, 0x1F, 0x00, 0x00}));
    // 50 frames at 300 bits (the default 15 kbit/s sub-mode), packed without alignment.
    EXPECT_EQ(encoded->size(), 4u + 50 * 300 / 8);
    auto decoded = SpeexVoiceCodec::decode(*encoded).bytes;
    ASSERT_TRUE(decoded);
    // 8000 samples of two bytes each.
    EXPECT_EQ(decoded->size(), 16000u);
}

TEST(SpeexVoiceCodec, ThreeSecondRoundTripKeepsTheSignal) {
    auto in = tone(3 * 8000);
    auto encoded = SpeexVoiceCodec::encode(pcm(in)).bytes;
    ASSERT_TRUE(encoded);
    auto decoded = SpeexVoiceCodec::decode(*encoded).bytes;
    ASSERT_TRUE(decoded);
    // Speex is lossy, so the samples cannot be compared one by one; the test asks for a minimum
    // ratio instead.
    EXPECT_GT(snr(in, samplesOf(*decoded)), 8.0);
}

TEST(SpeexVoiceCodec, InteroperatesWithLibspeexBothWays) {
    auto in = tone(2 * 8000);
    auto ours = SpeexVoiceCodec::encode(pcm(in)).bytes;
    ASSERT_TRUE(ours);
    // Two seconds are 16000 samples, or 100 frames of 160.
    EXPECT_GT(snr(in, referenceDecode(*ours, 100)), 8.0) << "our stream through libspeex's own decoder";
    auto theirs = referenceEncode(in);
    auto decoded = SpeexVoiceCodec::decode(theirs).bytes;
    ASSERT_TRUE(decoded);
    EXPECT_GT(snr(in, samplesOf(*decoded)), 8.0) << "libspeex's stream through ours";
}

// 8037 samples fill 50 frames and 37 samples of a 51st, which is padded for the encoder. The count
// in the header lets the decoder cut the padding off again.
TEST(SpeexVoiceCodec, PartialLastFrameIsPaddedAndCut) {
    auto in = tone(8000 + 37);
    auto encoded = SpeexVoiceCodec::encode(pcm(in)).bytes;
    ASSERT_TRUE(encoded);
    auto decoded = SpeexVoiceCodec::decode(*encoded).bytes;
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), 2u * (8000 + 37));
}

TEST(SpeexVoiceCodec, RefusesCountsTheStreamCannotBack) {
    auto oneSecond = *SpeexVoiceCodec::encode(pcm(tone(8000))).bytes;
    // Cuts a valid message to `keep` bytes and then overwrites its count. The message has 1879
    // bytes, so a `keep` of 9999 leaves it whole.
    auto withCount = [&](int32_t n, std::size_t keep) {
        Bytes b(oneSecond.begin(), oneSecond.begin() + std::ptrdiff_t(std::min(keep, oneSecond.size())));
        for (int k = 0; k < 4 && b.size() >= 4; ++k) b[std::size_t(k)] = uint8_t(uint32_t(n) >> (8 * k));
        return b;
    };
    // The last two cases have a plausible count but too little data: 16000 samples need 100 frames
    // where 50 are stored, and 500 bytes hold just 13 whole frames of 300 bits.
    struct Case {
        const char* what;
        Bytes message;
    } cases[] = {
        {"no header", Bytes{1, 2}},
        {"zero samples", withCount(0, 9999)},
        {"negative count", withCount(-160, 9999)},
        {"beyond the 25-second capture", withCount(25 * 8000 + 160, 9999)},
        {"huge count", withCount(INT32_MAX, 9999)},
        {"two seconds claimed, one stored", withCount(16000, 9999)},
        {"stream cut in the middle", withCount(8000, 4 + 500)},
    };
    for (const auto& c : cases) EXPECT_FALSE(SpeexVoiceCodec::decode(c.message).bytes) << c.what;
    EXPECT_TRUE(SpeexVoiceCodec::decode(withCount(8000 - 160, 9999)).bytes) << "fewer samples than stored is fine";
}

TEST(SpeexVoiceCodec, EncodeRefusesWhatDecodeRefuses) {
    struct Case {
        int samples;
        bool accepted;
    } cases[] = {{0, false}, {1, false}, {12, false}, {160, true}, {25 * 8000, true}, {25 * 8000 + 160, false}};
    // Checks both ends of the accepted range: 160 samples and 200000 (25 seconds) pass, while 12
    // and 200160 do not. What encode accepts must also decode, or a recording could be stored but
    // not played.
    for (const auto& c : cases) {
        auto encoded = SpeexVoiceCodec::encode(pcm(tone(c.samples))).bytes;
        EXPECT_EQ(bool(encoded), c.accepted) << c.samples << " samples";
        if (encoded) {
            EXPECT_TRUE(SpeexVoiceCodec::decode(*encoded).bytes) << c.samples << " samples decode";
        }
    }
}

// What standard error receives while `body` runs.
template <class F>
std::string standardErrorOf(F body) {
    // Text buffered before the switch belongs to the real standard error and must not end up in
    // the captured text.
    std::fflush(stderr);
    FILE* sink = std::tmpfile();
    int saved = dup(2);
    // Replacing descriptor 2 itself also catches what a C library prints, which redirecting a C++
    // stream would miss.
    dup2(fileno(sink), 2);
    body();
    // Pushes out what the body printed while descriptor 2 still points at the temporary file.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Descriptor 2 was a duplicate of the sink's and shares its file offset, so the position now
    // equals the number of bytes written.
    std::string text(std::size_t(std::ftell(sink)), '\0');
    std::rewind(sink);
    text.resize(std::fread(text.data(), 1, text.size(), sink));
    std::fclose(sink);
    return text;
}

TEST(SpeexVoiceCodec, CorruptStreamsNeverWriteToStandardError) {
    test::LogCapture log;
    // 160 samples whose first frame has the invalid mode 9 (wideband bit 0, mode 1001).
    Bytes invalidMode{160, 0, 0, 0, 0x48, 0, 0, 0, 0, 0, 0, 0};
    // A fixed seed keeps the streams the same from run to run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string printed = standardErrorOf([&] {
        EXPECT_FALSE(SpeexVoiceCodec::decode(invalidMode).bytes);
        for (int round = 0; round < 5000; ++round) {
            Bytes b(4 + std::size_t(random() % 200));
            for (auto& x : b) x = uint8_t(random());
            // The count is 160 to 1280 samples, one to eight whole frames, so that the random
            // bytes get past the count checks where enough of them are stored.
            uint32_t n = 160 * (1 + random() % 8);
            for (int k = 0; k < 4; ++k) b[std::size_t(k)] = uint8_t(n >> (8 * k));
            SpeexVoiceCodec::decode(b);
        }
    });
    EXPECT_EQ(printed, "");
    // The complaint is not lost: libspeex's notification has to arrive in the log.
    EXPECT_TRUE(log.contains("speex notification: Invalid mode encountered. The stream is corrupted."));
}

TEST(SpeexVoiceCodec, FuzzEntrySurvivesGarbage) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes b(std::size_t(random() % 600));
        for (auto& x : b) x = uint8_t(random());
        // With the two high bytes cleared the count is at most 65535, below the limit of 200000
        // samples.
        if (b.size() >= 4) b[2] = b[3] = 0;  // counts small enough to reach the decoder
        // Sizes run from 0 to 599 bytes, so input shorter than the header is covered too.
        EXPECT_EQ(fuzzVoiceDecoder(b.data(), b.size()), 0);
    }
}

}  // namespace
}  // namespace orn::platform
