/*
 * Play rewinds and sets playing_, update advances time_ by frame time, and Stop clears both.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/time.h"

namespace orn::engine {

void AudioSource::Play() {
    time_ = 0;
    playing_ = clip != nullptr && isActiveAndEnabled();
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::update() {
    if (!playing_) return;
    if (!clip) return Stop();
    const float length = clip->length();
    time_ += Time::deltaTime() * std::abs(pitch);
    if (time_ < length) return;
    // An empty clip stops even when looping, as fmod by zero gives NaN.
    if (loop && length > 0)
        time_ = std::fmod(time_, length);
    else
        Stop();
}

}  // namespace orn::engine
