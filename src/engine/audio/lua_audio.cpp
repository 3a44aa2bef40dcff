// Lua glue of the engine's audio clips and microphone; no logic here.

#include "engine/audio/lua_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/audio/wav_file.h"
#include "engine/log.h"
#include "lua/class_builder.h"
#include "lua/static_class_builder.h"
#include "script/value_stack.h"

namespace orn::engine {

// Binds the audio types to Lua under "Engine". AudioClip and AudioSource are classes with
// instances, while the Microphone functions all act on one shared capture.
void registerAudioClasses(lua_State* L) {
    lua::ClassBuilder<AudioClip>(L, "Engine", "AudioClip")
        .base<Object>()
        .staticMethod("Create", [](const std::string& name, int samples, int channels,
                                   int frequency) { return AudioClip::create(name, samples, channels, frequency); })
        .property("samples", &AudioClip::samples)
        .property("channels", &AudioClip::channels)
        .property("frequency", &AudioClip::frequency)
        .property("length", &AudioClip::length)
        // The samples from offset on, as a Lua array.
        .method("GetData",
                [](const AudioClip& clip, std::optional<int> offset) {
                    // A script may leave the offset out and then reads from the start; SetData
                    // takes its offset as a plain int, with no default.
                    int from = offset.value_or(0);
                    // getData fills only as many values as the vector holds, so it is sized here
                    // to the rest of the clip. For 100 stereo samples and offset 90 that is 10 * 2
                    // = 20 floats, and for an offset past the end it is none.
                    std::vector<float> out(std::size_t(std::max(0, clip.samples() - std::max(0, from))) *
                                           std::size_t(clip.channels()));
                    // A negative offset gets a buffer of the full clip length that getData refuses
                    // to fill; clearing it returns an empty array rather than silence that looks
                    // like real samples.
                    if (!clip.getData(out, from)) out.clear();
                    return out;
                })
        .method("SetData",
                [](AudioClip& clip, const std::vector<float>& data, int offset) { return clip.setData(data, offset); });
    // isPlaying and time are bound to getters alone, so scripts change them through Play and Stop.
    lua::ClassBuilder<AudioSource>(L, "Engine", "AudioSource")
        .base<Behaviour>()
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop);
    // Start finds no device until SetSine, SetSamples or SetWavFile has supplied some sound.
    lua::StaticClassBuilder(L, "Engine", "Microphone")
        .staticProperty("devices", [] { return Microphone::devices(); })
        .staticMethod("Start", &Microphone::start)
        .staticMethod("End", &Microphone::end)
        .staticMethod("IsRecording", &Microphone::isRecording)
        .staticMethod("GetPosition", &Microphone::position)
        .staticMethod("SetSine", &Microphone::setSine)
        .staticMethod("SetSamples", [](const std::vector<float>& samples,
                                       int frequency) { Microphone::setSource(samples, frequency); })
        // Feeds the device from a WAV file; false and a log line for a bad file.
        .staticMethod("SetWavFile", [](const std::string& path) {
            std::string error;
            auto sound = readWavFile(path, error);
            if (!sound) {
                Log::error("Microphone.SetWavFile: " + error);
                return false;
            }
            Microphone::setSource(std::move(sound->samples), sound->frequency);
            return true;
        });
}

}  // namespace orn::engine
