// Voice message coding beside libspeex driven by hand over the same three seconds: our
// encode and decode add the header, the bounds checks and the buffer handling, and
// should stay within a few percent of the raw codec.

#include <cmath>
#include <numbers>
#include <vector>

#include <benchmark/benchmark.h>
#include <speex/speex.h>

#include "platform/speex_voice_codec.h"

namespace {

using orn::platform::SpeexVoiceCodec;

std::vector<int16_t> threeSeconds() {
    // 3 * 8000 samples are 150 frames of exactly 160, so the raw loops below, which step by 160,
    // never read or write past the end. A length that is not a multiple of 160 would break that.
    std::vector<int16_t> s(3 * 8000);
    // The peak of 9000 fits int16_t; sample 5, for instance, is 9000 * sin(1.728), about 8889.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = int16_t(9000 * std::sin(2 * std::numbers::pi * 440 * i / 8000.0));
    return s;
}

std::vector<uint8_t> asPcm(const std::vector<int16_t>& s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    // Two bytes per sample in the host's byte order, copied, so the result outlives `s`.
    return {p, p + s.size() * 2};
}

void BM_EncodeOurs(benchmark::State& state) {
    auto pcm = asPcm(threeSeconds());
    for (auto _ : state) benchmark::DoNotOptimize(SpeexVoiceCodec::encode(pcm));
}

void BM_EncodeRawLibspeex(benchmark::State& state) {
    auto samples = threeSeconds();
    std::vector<char> out(samples.size() * 2);
    for (auto _ : state) {
        // Encoder state carries over from frame to frame, so each iteration starts a new one and
        // codes the same stream.
        void* enc = speex_encoder_init(&speex_nb_mode);
        SpeexBits bits;
        speex_bits_init(&bits);
        // The bits of all 150 frames gather in one buffer, without a reset between them, and are
        // written out once after the loop.
        for (std::size_t at = 0; at < samples.size(); at += 160) speex_encode_int(enc, samples.data() + at, &bits);
        benchmark::DoNotOptimize(speex_bits_write(&bits, out.data(), int(out.size())));
        speex_bits_destroy(&bits);
        speex_encoder_destroy(enc);
    }
}

void BM_DecodeOurs(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    auto message = *SpeexVoiceCodec::encode(asPcm(threeSeconds())).bytes;
    for (auto _ : state) benchmark::DoNotOptimize(SpeexVoiceCodec::decode(message));
}

void BM_DecodeRawLibspeex(benchmark::State& state) {
    auto message = *SpeexVoiceCodec::encode(asPcm(threeSeconds())).bytes;
    std::vector<int16_t> out(3 * 8000);
    for (auto _ : state) {
        void* dec = speex_decoder_init(&speex_nb_mode);
        int enhance = 1;
        speex_decoder_ctl(dec, SPEEX_SET_ENH, &enhance);
        SpeexBits bits;
        speex_bits_init(&bits);
        // The first four bytes are the header, which libspeex must not see as coded frames. The
        // rest is loaded once, and each decode call takes the next frame from it.
        speex_bits_read_from(&bits, reinterpret_cast<const char*>(message.data() + 4), int(message.size() - 4));
        for (std::size_t at = 0; at < out.size(); at += 160) speex_decode_int(dec, &bits, out.data() + at);
        benchmark::DoNotOptimize(out.data());
        speex_bits_destroy(&bits);
        speex_decoder_destroy(dec);
    }
}

BENCHMARK(BM_EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeRawLibspeex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeRawLibspeex)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
