/*
 * Changes the sampling rate of one mono buffer in a single pass through a Speex resampler made for
 * the call. The input is padded, run through the resampler until it is used up or the output is
 * full, then cut at the front and sized exactly. Nothing is kept between calls.
 */
#include "engine/audio/resampler.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include <speex/speex_resampler.h>

namespace orn::engine {

std::vector<float> resample(std::span<const float> samples, int from, int to) {
    if (from <= 0 || to <= 0) throw std::invalid_argument("resample: rates must be positive");
    if (from == to || samples.empty()) return {samples.begin(), samples.end()};
    int err = 0;
    std::unique_ptr<SpeexResamplerState, void (*)(SpeexResamplerState*)> state(
        speex_resampler_init(1, spx_uint32_t(from), spx_uint32_t(to), SPEEX_RESAMPLER_QUALITY_DEFAULT, &err),
        speex_resampler_destroy);
    if (!state || err != RESAMPLER_ERR_SUCCESS) throw std::runtime_error("resample: the resampler refused the rates");
    // The input runs on by the filter's delay in silence, and as much output is dropped.
    std::vector<float> input(samples.begin(), samples.end());
    input.resize(input.size() + std::size_t(speex_resampler_get_input_latency(state.get())), 0.0f);
    const auto skip = std::size_t(speex_resampler_get_output_latency(state.get()));
    // 1000 samples from 8000 to 44100 Hz want 5512.5, which llround takes to 5513.
    const auto wanted = std::size_t(std::llround(double(samples.size()) * to / from));
    std::vector<float> out(wanted + skip + 16);
    std::size_t read = 0, written = 0;
    while (read < input.size() && written < out.size()) {
        auto inLength = spx_uint32_t(input.size() - read);
        auto outLength = spx_uint32_t(out.size() - written);
        speex_resampler_process_float(state.get(), 0, input.data() + read, &inLength, out.data() + written, &outLength);
        // A call that takes and gives nothing would repeat forever.
        if (inLength == 0 && outLength == 0) break;
        read += inLength;
        written += outLength;
    }
    // At least skip samples must exist for the erase below to stay in range.
    out.resize(std::max(written, skip));
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(skip));
    out.resize(wanted, 0.0f);
    return out;
}

}  // namespace orn::engine
