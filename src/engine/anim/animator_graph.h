#pragma once

#include <string>
#include <vector>

namespace orn::engine {

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0;  // booleans and triggers: non-zero is set
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

// A move from one state (or from any state, with `from` empty) to another. It may start once
// every condition holds and, with hasExitTime, once the state it leaves has played exitTime
// (normalised) of its clip; it then cross-fades over `duration` seconds.
struct AnimatorTransition {
    std::string from;
    std::string to;
    float duration = 0.25f;
    bool hasExitTime = false;
    float exitTime = 1;
    std::vector<AnimatorCondition> conditions;
};

// What an animator controller adds to its clips: each clip is a state of the clip's name,
// entered first is defaultState (else the first clip's).
struct AnimatorGraph {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
};

}  // namespace orn::engine
