/*
 * Turns plain integers into the animation enums. Each converter passes its accepted enumerators,
 * and a text listing them, to one shared template that returns the match or throws
 * std::invalid_argument. The lists and texts are written by hand, so a new enumerator is refused
 * until it is added here.
 */
#include "engine/anim/animation_modes.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace orn::engine {

namespace {

// Tests membership in `valid` rather than a range, because the numbers have gaps: 4 is a WrapMode,
// 3 is not. `what` and `names` only feed the exception's text.
template <class E>
E checked(int value, const char* what, std::initializer_list<E> valid, const char* names) {
    for (E e : valid)
        if (static_cast<int>(e) == value) return e;
    throw std::invalid_argument("no " + std::string(what) + " " + std::to_string(value) + " (" + names + ")");
}

}  // namespace

WrapMode wrapModeOf(int value) {
    using enum WrapMode;
    return checked(value, "wrap mode", {Default, Once, Loop, PingPong, ClampForever},
                   "Default 0, Once 1, Loop 2, PingPong 4, ClampForever 8");
}

PlayMode playModeOf(int value) {
    return checked(value, "play mode", {PlayMode::StopSameLayer, PlayMode::StopAll}, "StopSameLayer 0, StopAll 4");
}

QueueMode queueModeOf(int value) {
    return checked(value, "queue mode", {QueueMode::CompleteOthers, QueueMode::PlayNow}, "CompleteOthers 0, PlayNow 2");
}

AnimationBlendMode blendModeOf(int value) {
    return checked(value, "blend mode", {AnimationBlendMode::Blend, AnimationBlendMode::Additive},
                   "Blend 0, Additive 1");
}

AnimationCullingType cullingTypeOf(int value) {
    using enum AnimationCullingType;
    return checked(value, "culling type", {AlwaysAnimate, BasedOnRenderers, BasedOnClipBounds, BasedOnUserBounds},
                   "AlwaysAnimate 0, BasedOnRenderers 1, BasedOnClipBounds 2, BasedOnUserBounds 3");
}

// Here 0 is refused, as the accepted numbers start at 1.
AnimatorParameterType animatorParameterTypeOf(int value) {
    using enum AnimatorParameterType;
    return checked(value, "animator parameter type", {Float, Int, Bool, Trigger}, "Float 1, Int 3, Bool 4, Trigger 9");
}

AnimatorConditionMode animatorConditionModeOf(int value) {
    using enum AnimatorConditionMode;
    return checked(value, "animator condition mode", {If, IfNot, Greater, Less, Equals, NotEqual},
                   "If 1, IfNot 2, Greater 3, Less 4, Equals 6, NotEqual 7");
}

}  // namespace orn::engine
