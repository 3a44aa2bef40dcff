#pragma once

#include "engine/anim/animator_graph.h"

namespace orn::engine {

// What a clip does past its end. Default takes the Animation's own mode (and Once when
// that is Default too).
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };
// Which states a Play or CrossFade stops.
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
// When a queued play starts: after the states it would stop have finished, or at once.
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };
// Blend shares the layer's weight; Additive adds on top of it.
enum class AnimationBlendMode { Blend = 0, Additive = 1 };
enum class AnimationCullingType {
    AlwaysAnimate = 0,
    BasedOnRenderers = 1,
    BasedOnClipBounds = 2,
    BasedOnUserBounds = 3
};

// The mode of a script's number; std::invalid_argument names the valid values otherwise.
WrapMode wrapModeOf(int value);
PlayMode playModeOf(int value);
QueueMode queueModeOf(int value);
AnimationBlendMode blendModeOf(int value);
AnimationCullingType cullingTypeOf(int value);
AnimatorParameterType animatorParameterTypeOf(int value);
AnimatorConditionMode animatorConditionModeOf(int value);

}  // namespace orn::engine
