#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/scene/behaviour.h"

namespace orn::engine {

// Where an animator's layer is in one state.
struct AnimatorStateInfo {
    std::string name;
    int fullPathHash = 0;  // 0: no state
    int shortNameHash = 0;
    float length = 0;
    float normalizedTime = 0;  // seconds played over the clip's length, past 1 once it has ended
    bool loop = false;
    float speed = 1;

    bool isName(std::string_view stateName) const { return fullPathHash != 0 && name == stateName; }
};

// Plays the states of its controller on one layer (layer 0) with the engine's frame time
// times `speed`: it enters the default state on its first frame, follows the transitions
// whose conditions hold and cross-fades into their states, the weights of the two states
// moving linearly until the new one has all of it. Parameters (float, int, bool, trigger)
// start at the controller's defaults; a transition consumes the triggers it tested.
class Animator : public Behaviour {
public:
    std::string_view typeName() const override { return "Animator"; }

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts over: parameters at their defaults, no state until the next frame or play().
    void setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c);
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // Jumps to the state at normalizedTime (from the start when negative), ending any
    // transition. False (logged) when the controller has no such state.
    bool play(std::string_view state, float normalizedTime = -1);
    // Cross-fades into the state over `seconds` (from the start), replacing a transition
    // under way. False (logged) when there is no such state.
    bool crossFadeInFixedTime(std::string_view state, float seconds);
    // The same, with the fade as a share of the current state's length.
    bool crossFade(std::string_view state, float normalizedDuration);

    AnimatorStateInfo currentStateInfo() const { return current_ ? infoOf(*current_) : AnimatorStateInfo{}; }
    // fullPathHash 0 when no transition is under way.
    AnimatorStateInfo nextStateInfo() const { return next_ ? infoOf(*next_) : AnimatorStateInfo{}; }
    bool isInTransition() const { return next_.has_value(); }
    // The share of the layer's pose the state has: 1 for the current state outside a
    // transition, shared with the next one during it, 0 for any other.
    float stateWeight(std::string_view state) const;

    // Unknown parameters and parameters of another type are refused (logged): a setter
    // changes nothing, a getter answers zero or false.
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const { return parameters_.contains(name); }

    void update() override;
    // Advances the layer by `seconds` of animator time (speed not applied), as a frame would.
    void advance(float seconds);

    std::shared_ptr<Object> copy() const override;

private:
    struct Playing {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float time = 0;  // seconds into the state
    };
    struct ParameterValue {
        AnimatorParameterType type;
        float value;
    };
    struct Fade {
        float duration = 0;
        float elapsed = 0;
    };

    static AnimatorStateInfo infoOf(const Playing& state);
    std::optional<Playing> stateNamed(std::string_view name, std::string_view caller) const;
    void startFade(Playing next, float seconds);
    // The first transition that may start now, tried from any state first, then from the current.
    const AnimatorTransition* dueTransition() const;
    bool holds(const AnimatorCondition& condition) const;
    ParameterValue* parameter(std::string_view name, AnimatorParameterType type, std::string_view caller);
    const ParameterValue* parameter(std::string_view name, AnimatorParameterType type, std::string_view caller) const;
    void resetParameters();

    std::shared_ptr<RuntimeAnimatorController> controller_;
    float speed_ = 1.0f;
    std::map<std::string, ParameterValue, std::less<>> parameters_;
    std::optional<Playing> current_;
    std::optional<Playing> next_;
    Fade fade_;
};

}  // namespace orn::engine
