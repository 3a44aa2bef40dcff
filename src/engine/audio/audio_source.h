#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace orn::engine {

class AudioClip;

// Plays a clip on its scene object. There is no sound device: playing is a position in the
// clip that moves with the frames (at `pitch` times the frame time) until the clip's end,
// where it stops, or starts over with `loop`, so that scripts and tests can read what plays.
class AudioSource : public Behaviour {
public:
    std::string_view typeName() const override { return "AudioSource"; }
    bool isKindOf(std::string_view type) const override { return type == "AudioSource" || Behaviour::isKindOf(type); }

    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0 to 1
    float pitch = 1;
    bool loop = false;

    // From the clip's start; nothing without a clip.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return time_; }

protected:
    void update() override;
    void onDisable() override { Stop(); }

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace orn::engine
