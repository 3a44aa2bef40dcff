/*
 * Runs a one-layer state machine over a controller's clips. Each update() scales the frame time
 * and hands it to advance(), which enters the default state if there is none, moves the playing
 * times, finishes a fade that has run out and, when no fade is left, starts a due transition.
 * play(), the cross-fades and transitions all look up their target through stateNamed(), and
 * whatever fades goes through startFade(). current_ and next_ hold the whole playing position;
 * next_ is set only during a fade.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/time.h"

namespace orn::engine {

namespace {

// The 32-bit FNV-1a of the text, never 0 (0 means no state).
int hashOf(std::string_view text) {
    // The arithmetic is unsigned so that overflow wraps; the result may be negative once cast to
    // int.
    uint32_t hash = 2166136261u;
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
    return static_cast<int>(hash == 0 ? 1 : hash);
}

std::string_view typeLabel(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// The copy shares the controller but starts over: parameters at their defaults and no state
// entered.
std::shared_ptr<Object> Animator::copy() const {
    auto animator = std::make_shared<Animator>();
    animator->setRuntimeAnimatorController(controller_);
    animator->speed_ = speed_;
    return animator;
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> c) {
    controller_ = std::move(c);
    current_.reset();
    next_.reset();
    resetParameters();
}

void Animator::resetParameters() {
    parameters_.clear();
    if (!controller_) return;
    // With duplicate names the first parameter wins, as try_emplace leaves an existing entry
    // alone.
    for (const auto& p : controller_->graph().parameters) parameters_.try_emplace(p.name, ParameterValue{p.type, p.defaultValue});
}

AnimatorStateInfo Animator::infoOf(const Playing& state) {
    AnimatorStateInfo info;
    info.name = state.name;
    info.fullPathHash = hashOf("Base Layer." + state.name);
    info.shortNameHash = hashOf(state.name);
    info.length = state.clip ? state.clip->length() : 0.0f;
    info.loop = state.clip && state.clip->isLooping();
    // A clip without length counts as ended (1) as soon as any time has passed, so an exit time up
    // to 1 can still be reached.
    info.normalizedTime = info.length > 0 ? state.time / info.length : (state.time > 0 ? 1.0f : 0.0f);
    return info;
}

// Gives a state at time 0, or nothing after a warning. `caller` only names the operation in that
// warning.
std::optional<Animator::Playing> Animator::stateNamed(std::string_view name, std::string_view caller) const {
    auto clip = controller_ ? controller_->stateClip(name) : nullptr;
    if (!clip) {
        Log::warning(fmt::format("Animator.{}: no state '{}' on '{}'", caller, name, this->name()));
        return std::nullopt;
    }
    return Playing{std::string(name), std::move(clip), 0.0f};
}

bool Animator::play(std::string_view state, float normalizedTime) {
    auto found = stateNamed(state, "Play");
    if (!found) return false;
    // For a 4 s clip, 0.5 starts at 2 s. Negative values and NaN fail the test and leave the time
    // at 0.
    if (normalizedTime >= 0 && found->clip) found->time = normalizedTime * found->clip->length();
    current_ = std::move(found);
    next_.reset();
    return true;
}

bool Animator::crossFadeInFixedTime(std::string_view state, float seconds) {
    auto found = stateNamed(state, "CrossFade");
    if (!found) return false;
    startFade(std::move(*found), seconds);
    return true;
}

bool Animator::crossFade(std::string_view state, float normalizedDuration) {
    // A quarter of a 2 s clip fades for 0.5 s. Without a current state the length is 0, so
    // startFade() switches at once.
    const float length = current_ && current_->clip ? current_->clip->length() : 0.0f;
    return crossFadeInFixedTime(state, normalizedDuration * length);
}

void Animator::startFade(Playing next, float seconds) {
    // Written as !(seconds > 0) so that NaN also switches at once. This keeps fade_.duration
    // positive whenever next_ is set, which stateWeight() relies on when it divides.
    if (!current_ || !(seconds > 0)) {
        current_ = std::move(next);
        next_.reset();
        return;
    }
    // During a fade this replaces the incoming state; current_ stays and the new fade counts from
    // 0.
    next_ = std::move(next);
    fade_ = Fade{seconds, 0.0f};
}

float Animator::stateWeight(std::string_view state) const {
    // 0.5 s into a 2 s fade, the next state has 0.25 and the current one 0.75. When a state fades
    // into itself, the next one's share is returned.
    const float share = next_ ? std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f) : 0.0f;
    if (next_ && next_->name == state) return share;
    if (current_ && current_->name == state) return 1.0f - share;
    return 0.0f;
}

void Animator::update() { advance(Time::deltaTime() * speed_); }

void Animator::advance(float seconds) {
    if (!controller_) return;
    if (!current_) {
        const std::string first = controller_->defaultStateName();
        if (first.empty() || !play(first)) return;
    }
    // Time never runs backwards here: a negative speed holds the state still, though transitions
    // are still tested.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    current_->time += seconds;
    if (next_) {
        next_->time += seconds;
        fade_.elapsed += seconds;
        if (fade_.elapsed >= fade_.duration) {
            // The new state keeps the time it gathered while fading in, so it does not jump back
            // to its start.
            current_ = std::move(next_);
            next_.reset();
        }
    }
    // Transitions wait until the fade is over; only play() or a cross-fade call can interrupt it.
    if (next_) return;
    if (const AnimatorTransition* due = dueTransition()) {
        // Triggers are cleared before the target is looked up, so they are used up even when that
        // state does not exist. Left set, they could fire another transition later.
        for (const auto& condition : due->conditions)
            if (auto held = parameters_.find(condition.parameter);
                held != parameters_.end() && held->second.type == AnimatorParameterType::Trigger)
                held->second.value = 0;
        if (auto target = stateNamed(due->to, "transition")) startFade(std::move(*target), due->duration);
    }
}

const AnimatorTransition* Animator::dueTransition() const {
    const auto& transitions = controller_->graph().transitions;
    const float played = infoOf(*current_).normalizedTime;
    auto mayStart = [&](const AnimatorTransition& t) {
        // `played` is not wrapped for looping clips: an exit time of 0.9 on a 2 s clip is met from
        // 1.8 s onwards, in later loops too.
        if (t.hasExitTime && played < t.exitTime) return false;
        if (!t.hasExitTime && t.conditions.empty()) return false;  // it would never stop firing
        return std::ranges::all_of(t.conditions, [&](const auto& c) { return holds(c); });
    };
    // An empty `from` means any state. The current state is skipped as a target, else a lasting
    // condition would keep restarting it. Within each pass, the graph's order decides.
    for (const auto& t : transitions)
        if (t.from.empty() && t.to != current_->name && mayStart(t)) return &t;
    for (const auto& t : transitions)
        if (t.from == current_->name && mayStart(t)) return &t;
    return nullptr;
}

bool Animator::holds(const AnimatorCondition& condition) const {
    auto found = parameters_.find(condition.parameter);
    // An unknown parameter fails every mode, IfNot and NotEqual included.
    if (found == parameters_.end()) return false;
    const float v = found->second.value;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return v != 0;
        case AnimatorConditionMode::IfNot:
            return v == 0;
        case AnimatorConditionMode::Greater:
            return v > condition.threshold;
        case AnimatorConditionMode::Less:
            return v < condition.threshold;
        case AnimatorConditionMode::Equals:
            return v == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return v != condition.threshold;
    }
    return false;
}

// The one lookup behind the setters and getters; it checks name and type, and logs the refusal
// under the caller's name.
const Animator::ParameterValue* Animator::parameter(std::string_view name, AnimatorParameterType type,
                                                    std::string_view caller) const {
    auto found = parameters_.find(name);
    if (found == parameters_.end()) {
        Log::warning(fmt::format("Animator.{}: parameter '{}' does not exist", caller, name));
        return nullptr;
    }
    if (found->second.type != type) {
        Log::warning(fmt::format("Animator.{}: parameter '{}' is a {}, not a {}", caller, name,
                                 typeLabel(found->second.type), typeLabel(type)));
        return nullptr;
    }
    return &found->second;
}

Animator::ParameterValue* Animator::parameter(std::string_view name, AnimatorParameterType type,
                                              std::string_view caller) {
    // The cast only takes off the const that as_const put on, so both overloads share one set of
    // checks.
    return const_cast<ParameterValue*>(std::as_const(*this).parameter(name, type, caller));
}

void Animator::setFloat(std::string_view name, float value) {
    if (auto* p = parameter(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
void Animator::setInteger(std::string_view name, int value) {
    // Values of all types are kept as float, which holds integers exactly up to 16,777,216 in
    // magnitude.
    if (auto* p = parameter(name, AnimatorParameterType::Int, "SetInteger")) p->value = static_cast<float>(value);
}
void Animator::setBool(std::string_view name, bool value) {
    if (auto* p = parameter(name, AnimatorParameterType::Bool, "SetBool")) p->value = value ? 1.0f : 0.0f;
}
void Animator::setTrigger(std::string_view name) {
    // Stays set until a transition that tests it starts, resetTrigger() is called or the
    // controller is set again.
    if (auto* p = parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (auto* p = parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0;
}
float Animator::getFloat(std::string_view name) const {
    const auto* p = parameter(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    const auto* p = parameter(name, AnimatorParameterType::Int, "GetInteger");
    return p ? static_cast<int>(p->value) : 0;
}
bool Animator::getBool(std::string_view name) const {
    const auto* p = parameter(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0;
}

}  // namespace orn::engine
