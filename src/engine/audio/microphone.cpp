/*
 * Simulates a recording device that plays a supplied sound into a clip. Nothing runs in the
 * background: start, end, isRecording and position call catchUp, which works out from the clock
 * how many samples are due and writes the missing ones. The clip is therefore only as current as
 * the last of those calls. All of them share one Capture, so a single recording runs at a time,
 * and setSource must have given it sound first.
 */
#include "engine/audio/microphone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "engine/audio/resampler.h"
#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine {

namespace {

struct Capture {
    std::vector<float> source;
    int sourceRate = 0;
    std::vector<float> heard;  // the source resampled to the clip's rate, made when first needed
    std::shared_ptr<AudioClip> clip;
    double startedAt = 0;
    bool loop = false;
    bool running = false;
    // When looping this grows past the clip's length; the place in the clip is its remainder.
    int filled = 0;  // clip samples already written
};

Capture& capture() {
    static Capture c;
    return c;
}

// An empty name means the default device, and without a source there is no device at all.
bool known(const std::string& device) {
    return !capture().source.empty() && (device.empty() || device == Microphone::deviceName);
}

// Writes the samples captured up to now into the clip; stops a capture that filled it.
void catchUp() {
    Capture& c = capture();
    if (!c.running || !c.clip || c.clip->destroyed()) {
        c.running = false;
        return;
    }
    const int total = c.clip->samples();
    double elapsed = Time::realtimeSinceStartup() - c.startedAt;
    // 1.5 seconds into a capture at 8000 Hz, 12000 samples are due in total, counted from the
    // start and not from the last call.
    int64_t due = int64_t(std::max(0.0, elapsed) * c.clip->frequency());
    if (!c.loop && due >= total) {
        due = total;
        c.running = false;
    }
    if (c.heard.empty()) c.heard = resample(c.source, c.sourceRate, c.clip->frequency());
    if (c.heard.empty()) return;
    std::vector<float> chunk;
    // n counts from the start of the capture, so a source shorter than the recording repeats
    // without a gap between calls.
    for (int64_t n = c.filled; n < due; ++n) chunk.push_back(c.heard[std::size_t(n % int64_t(c.heard.size()))]);
    if (chunk.empty()) return;
    int offset = int(c.filled % total);
    for (std::size_t i = 0; i < chunk.size();) {
        // setData drops what runs past the end, so a looping write is split there. With total 100,
        // filled 90 and due 130, 10 samples go to offset 90 and the other 30 to offset 0.
        std::size_t room = std::min(chunk.size() - i, std::size_t(total - offset));
        c.clip->setData(std::vector<float>(chunk.begin() + std::ptrdiff_t(i), chunk.begin() + std::ptrdiff_t(i + room)),
                        offset);
        i += room;
        offset = 0;
    }
    c.filled = int(due);
}

}  // namespace

std::vector<std::string> Microphone::devices() {
    if (capture().source.empty()) return {};
    return {deviceName};
}

void Microphone::setSource(std::vector<float> samples, int frequency) {
    Capture& c = capture();
    if (!samples.empty() && frequency <= 0) {
        Log::error(fmt::format("Microphone: source rate {} refused", frequency));
        return;
    }
    c.source = std::move(samples);
    c.sourceRate = frequency;
    // The resampled copy belongs to the old source; catchUp makes a new one when it is next
    // needed.
    c.heard.clear();
    if (c.source.empty()) c.running = false;
}

void Microphone::setSine(float hz, float amplitude, float seconds) {
    constexpr int rate = 8000;
    std::vector<float> wave(std::size_t(std::max(1.0f, seconds * rate)));
    for (std::size_t i = 0; i < wave.size(); ++i)
        wave[i] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i) / rate));
    setSource(std::move(wave), rate);
}

std::shared_ptr<AudioClip> Microphone::start(const std::string& device, bool loop, int lengthSec, int frequency) {
    Capture& c = capture();
    if (!known(device)) {
        Log::error(fmt::format("Microphone.Start: no device '{}'", device));
        return nullptr;
    }
    // Without this, a capture whose time has run out would still count as running and block the
    // new one.
    catchUp();
    if (c.running) {
        Log::error("Microphone.Start: the device is already capturing");
        return nullptr;
    }
    if (lengthSec <= 0 || frequency <= 0 || int64_t(lengthSec) * frequency > AudioClip::maxTotalSamples) {
        Log::error(fmt::format("Microphone.Start: {} s at {} Hz refused", lengthSec, frequency));
        return nullptr;
    }
    c.clip = AudioClip::create("Microphone", lengthSec * frequency, 1, frequency);
    c.heard.clear();
    c.startedAt = Time::realtimeSinceStartup();
    c.loop = loop;
    c.running = true;
    c.filled = 0;
    return c.clip;
}

void Microphone::end(const std::string& device) {
    if (!known(device)) return;
    // Writes the sound up to this moment before stopping, as catchUp does nothing once running is
    // false.
    catchUp();
    capture().running = false;
}

bool Microphone::isRecording(const std::string& device) {
    if (!known(device)) return false;
    catchUp();
    return capture().running;
}

int Microphone::position(const std::string& device) {
    if (!known(device)) return 0;
    catchUp();
    Capture& c = capture();
    // A full clip that does not loop reports 0: 8000 % 8000.
    return c.clip ? c.filled % std::max(1, c.clip->samples()) : 0;
}

void Microphone::reset() { capture() = Capture{}; }

}  // namespace orn::engine
