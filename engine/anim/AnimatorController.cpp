/*
 * Builds a state machine out of names and checks each piece as it arrives, turning the names a
 * transition uses into indices. Parameters and states must therefore be added before a transition
 * that mentions them, because Add resolves both at once and throws on a miss. states_,
 * stateHashes_, fromState_ and trackBindings_ run in parallel, so the index AddState returns is
 * valid in all four. Nothing is removed or reordered, which keeps handed-out indices good. Clips
 * feed bindings_ through BindingFor, which gives one slot to a property that several states
 * animate.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {

std::string Quoted(std::string_view s) {
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '"';
    quoted += s;
    quoted += '"';
    return quoted;
}

bool IsFinite(float v) {
    return std::isfinite(v);
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// The typed Add functions all end here. Returns the parameter's index, which conditions store; a
// throw leaves parameters_ unchanged.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    const std::string where =
        "animator controller " + name_ + ": parameter " + Quoted(parameter.name);
    if (parameter.name.empty())
        throw std::invalid_argument("animator controller " + name_ + ": a parameter has no name");
    // Replaces any hash the caller filled in, so lookups by id always agree with the name.
    parameter.nameHash = StringToHash(parameter.name);
    for (const AnimatorParameter& p : parameters_) {
        if (p.name == parameter.name)
            throw std::invalid_argument(where + ": defined twice");
        // Two different names can share one 32-bit hash. Refusing the second keeps
        // FindParameter(int) unambiguous, since it returns the first match.
        if (p.nameHash == parameter.nameHash)
            throw std::invalid_argument(where + ": its id collides with " + Quoted(p.name));
    }
    parameters_.push_back(std::move(parameter));
    return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddTrigger(std::string name) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

// Sets only the default that matches the type; the float and int defaults stay 0.
int AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

// Finds the slot for a track's property, or appends one. Euler tracks are looked up as
// LocalRotation, so if one clip turns an object by Euler angles and another by LocalRotation, both
// get the same slot and the two states write to one place.
int AnimatorController::BindingFor(const AnimationTrack& track) {
    const AnimatedProperty property = track.property == AnimatedProperty::LocalEulerAngles
                                          ? AnimatedProperty::LocalRotation
                                          : track.property;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const Binding& b = bindings_[i];
        // colorProperty is part of the key, so two colours of the same object get separate slots.
        if (b.path == track.path && b.property == property &&
            b.colorProperty == track.colorProperty)
            return static_cast<int>(i);
    }
    bindings_.push_back({track.path, property, track.colorProperty});
    return static_cast<int>(bindings_.size()) - 1;
}

// All checks run before the first change to the controller, so a rejected state leaves no bindings
// or half-filled vectors behind. Returns the new state's index.
int AnimatorController::AddState(AnimationState state) {
    const std::string where = "animator controller " + name_ + ": state " + Quoted(state.name);
    if (state.name.empty())
        throw std::invalid_argument("animator controller " + name_ + ": a state has no name");
    const int hash = StringToHash(state.name);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == state.name)
            throw std::invalid_argument(where + ": defined twice");
        if (stateHashes_[i] == hash)
            throw std::invalid_argument(where + ": its id collides with " +
                                        Quoted(states_[i].name));
    }
    // Must come before the length and event checks, which need the final value: with length 0 and
    // a 2 second clip, an event at 1.5 passes.
    if (state.length <= 0.0f && state.clip)
        state.length = state.clip->length();
    // The negated comparison also catches NaN, for which every ordered comparison is false;
    // IsFinite then rules out infinity.
    if (!(state.length > 0.0f) || !IsFinite(state.length))
        throw std::invalid_argument(where + ": length must be above 0 (or come from a clip)");
    // Speed 0 is accepted, unlike length 0.
    if (!(state.speed >= 0.0f) || !IsFinite(state.speed))
        throw std::invalid_argument(where + ": speed must be 0 or more");
    // Both ends are allowed: an event may sit at 0 or exactly at the state's length.
    for (const AnimationEvent& e : state.events) {
        if (!(e.time >= 0.0f && e.time <= state.length))
            throw std::invalid_argument(where + ": event " + Quoted(e.name) +
                                        " lies outside the state's length");
        if (e.name.empty())
            throw std::invalid_argument(where + ": an event has no name");
    }
    // Leaves events in time order whatever order they were written in. The sort is stable, so
    // events at the same time keep their authored order.
    std::stable_sort(
        state.events.begin(), state.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

    // Holds one slot per track, in the clip's track order. A state without a clip still gets an
    // empty list, which keeps trackBindings_ in step with states_.
    std::vector<int> tracks;
    if (state.clip) {
        for (const AnimationTrack& track : state.clip->tracks())
            tracks.push_back(BindingFor(track));
    }
    trackBindings_.push_back(std::move(tracks));
    states_.push_back(std::move(state));
    stateHashes_.push_back(hash);
    fromState_.emplace_back();
    // True only for the first state, whose index is 0.
    if (defaultState_ < 0)
        defaultState_ = 0;
    return static_cast<int>(states_.size()) - 1;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    defaultState_ = RequireState(name, "animator controller " + name_ + ": default state");
}

// FindState for callers that can't go on without the state: the -1 becomes an exception that
// starts with the caller's context.
int AnimatorController::RequireState(std::string_view name, const std::string& where) const {
    const int state = FindState(name);
    if (state < 0)
        throw std::invalid_argument(where + ": no state " + Quoted(name));
    return state;
}

void AnimatorController::AddTransition(std::string_view from, std::string_view to,
                                       AnimatorTransition transition) {
    const std::string where =
        "animator controller " + name_ + ": transition " + Quoted(from) + " -> " + Quoted(to);
    // The source is resolved here and the destination inside Add, so both misses are reported with
    // the same prefix.
    Add(RequireState(from, where), to, std::move(transition), where);
}

void AnimatorController::AddAnyStateTransition(std::string_view to, AnimatorTransition transition) {
    const std::string where =
        "animator controller " + name_ + ": transition from any state -> " + Quoted(to);
    Add(kAnyState, to, std::move(transition), where);
}

// Shared end of both transition functions. The authored transition becomes one with state and
// parameter indices, and it is stored only after every check has passed. `from` is a valid state
// index or kAnyState.
void AnimatorController::Add(int from, std::string_view to, AnimatorTransition transition,
                             const std::string& where) {
    using Mode = AnimatorCondition::Mode;
    Transition t{from,
                 RequireState(to, where),
                 {},
                 transition.hasExitTime,
                 transition.exitTime,
                 transition.offset,
                 transition.canTransitionToSelf};
    // With neither, nothing would hold the transition back and the source state would be left at
    // once.
    if (!transition.hasExitTime && transition.conditions.empty())
        throw std::invalid_argument(where + ": needs a condition or an exit time");
    // There is no upper bound of 1: an exit time of 2.5 is accepted and means two and a half
    // passes of the source state.
    if (transition.hasExitTime &&
        (!(transition.exitTime >= 0.0f) || !IsFinite(transition.exitTime)))
        throw std::invalid_argument(where + ": exit time must be 0 or more");
    // Written as a negated range so that NaN is refused too.
    if (!(transition.offset >= 0.0f && transition.offset <= 1.0f))
        throw std::invalid_argument(where + ": offset must be within 0..1");
    for (const AnimatorCondition& c : transition.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0)
            throw std::invalid_argument(where + ": no parameter " + Quoted(c.parameter));
        const AnimatorParameterType type = parameters_[static_cast<std::size_t>(p)].type;
        // Stays false unless the mode's case accepts the parameter's type, so an unlisted mode is
        // refused.
        bool fits = false;
        switch (c.mode) {
            case Mode::Trigger:
                fits = type == AnimatorParameterType::Trigger;
                break;
            case Mode::If:
            case Mode::IfNot:
                fits = type == AnimatorParameterType::Bool;
                break;
            case Mode::Greater:
            case Mode::Less:
                fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                break;
            // Equality is limited to Int parameters; a Float one can only be compared with Greater
            // or Less.
            case Mode::Equals:
            case Mode::NotEqual:
                fits = type == AnimatorParameterType::Int;
                break;
        }
        if (!fits)
            throw std::invalid_argument(where + ": parameter " + Quoted(c.parameter) +
                                        " has the wrong type for its condition");
        // Stores the parameter's index, which stays valid because parameters are only appended.
        // The threshold is copied for every mode, though Trigger, If and IfNot leave it at 0 when
        // made by the factory functions.
        t.conditions.push_back({c.mode, p, c.threshold});
    }
    transitions_.push_back(std::move(t));
    const int index = static_cast<int>(transitions_.size()) - 1;
    // kAnyState is -1 and must not reach fromState_ as an index. Appending to either list
    // preserves the order in which transitions are tried.
    if (from == kAnyState)
        anyState_.push_back(index);
    else
        fromState_[static_cast<std::size_t>(from)].push_back(index);
}

// Linear search that returns -1 when nothing matches; names are unique, so the first match is the
// only one.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].nameHash == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Searches stateHashes_ rather than the states, and its position there is also the state's index.
int AnimatorController::FindState(int nameHash) const {
    for (std::size_t i = 0; i < stateHashes_.size(); ++i) {
        if (stateHashes_[i] == nameHash)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
