#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace orn::engine {

// The headless microphone: one capture device whose sound comes from a source the host
// sets (a WAV file, a generated signal). A capture runs in real time (see
// Time::realtimeSinceStartup): a clip of lengthSec seconds is made at Start and filled,
// resampled from the source, with what was captured so far whenever position() or
// end() is asked. Without looping, capture stops by itself when the clip is full.
// Main thread only.
class Microphone {
public:
    static constexpr const char* deviceName = "Headless Microphone";

    // The capture devices: deviceName while a source is set, else none.
    static std::vector<std::string> devices();
    // Sound at `frequency` Hz (mono, -1..1) that the device hears, looped when a capture
    // outlasts it. An empty one unplugs the device.
    static void setSource(std::vector<float> samples, int frequency);
    // A sine of `hz` at `amplitude`, `seconds` long, at 8000 Hz.
    static void setSine(float hz, float amplitude, float seconds);

    // Null (logged) for an unknown device, a running capture or bad lengths.
    static std::shared_ptr<AudioClip> start(const std::string& device, bool loop, int lengthSec, int frequency);
    static void end(const std::string& device);
    static bool isRecording(const std::string& device);
    // Samples captured into the clip so far.
    static int position(const std::string& device);

    // Forgets the source and any capture (Engine::reset).
    static void reset();
};

}  // namespace orn::engine
