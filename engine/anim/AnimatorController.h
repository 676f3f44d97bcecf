#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    int nameHash = 0;
    bool defaultBool = false;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

// A named moment in a state (seconds from its start) at which the animator tells the
// AnimationEventReceiver components of its object.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimationState {
    std::string name;
    // Seconds of one pass at speed 1; 0 takes the clip's length.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    // Entering the state puts every property the controller animates but this state does not
    // back to its default value; off, such properties keep what the previous state left.
    bool writeDefaults = true;
    AnimationClipPtr clip = nullptr;  // none: the state only takes time
    std::vector<AnimationEvent> events = {};
};

struct AnimatorCondition {
    enum class Mode { Trigger, If, IfNot, Greater, Less, Equals, NotEqual };

    Mode mode = Mode::Trigger;
    std::string parameter;
    float threshold = 0.0f;

    static AnimatorCondition Trigger(std::string name) { return {Mode::Trigger, std::move(name)}; }
    static AnimatorCondition Bool(std::string name, bool value) {
        return {value ? Mode::If : Mode::IfNot, std::move(name)};
    }
    static AnimatorCondition Greater(std::string name, float value) {
        return {Mode::Greater, std::move(name), value};
    }
    static AnimatorCondition Less(std::string name, float value) {
        return {Mode::Less, std::move(name), value};
    }
    static AnimatorCondition Equals(std::string name, int value) {
        return {Mode::Equals, std::move(name), static_cast<float>(value)};
    }
    static AnimatorCondition NotEqual(std::string name, int value) {
        return {Mode::NotEqual, std::move(name), static_cast<float>(value)};
    }
};

// How a transition is authored. It is taken when every condition holds and, with an exit time,
// once the source state's normalised time has reached exitTime. Transitions cut: the
// destination starts at once at `offset`.
struct AnimatorTransition {
    std::vector<AnimatorCondition> conditions = {};
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float offset = 0.0f;    // normalised time the destination starts at
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// An authored state machine with one layer: parameters, states and transitions. Content code
// builds it once and hands it to animators as a shared, read-only controller. Every Add* checks
// what it is given and throws std::invalid_argument naming the controller and the field.
class AnimatorController {
public:
    static constexpr int kAnyState = -1;

    // FNV-1a of the name: the ids animators accept in place of parameter and state names.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // The same property of the same object as every state sees it: one slot per animator.
    struct Binding {
        std::string path;
        AnimatedProperty property;  // LocalEulerAngles tracks share the LocalRotation slot
        std::string colorProperty;
    };
    struct Condition {
        AnimatorCondition::Mode mode;
        int parameter;
        float threshold;
    };
    struct Transition {
        int from;  // kAnyState or a state index
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float offset;
        bool canTransitionToSelf;
    };

    explicit AnimatorController(std::string name);

    const std::string& name() const { return name_; }

    int AddTrigger(std::string name);
    int AddBool(std::string name, bool defaultValue = false);
    int AddFloat(std::string name, float defaultValue = 0.0f);
    int AddInt(std::string name, int defaultValue = 0);
    // The first state added is the default one until SetDefaultState says otherwise.
    int AddState(AnimationState state);
    void SetDefaultState(std::string_view name);
    // Transitions are tried in the order they are added, any-state ones before the state's own.
    void AddTransition(std::string_view from, std::string_view to, AnimatorTransition transition);
    void AddAnyStateTransition(std::string_view to, AnimatorTransition transition);

    int FindParameter(std::string_view name) const;
    int FindParameter(int nameHash) const;
    int FindState(std::string_view name) const;
    int FindState(int nameHash) const;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimationState>& states() const { return states_; }
    int defaultState() const { return defaultState_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    // Indices into transitions(), in the order they are tried from `state`.
    const std::vector<int>& anyStateTransitions() const { return anyState_; }
    const std::vector<int>& transitionsFrom(int state) const { return fromState_[state]; }
    const std::vector<Binding>& bindings() const { return bindings_; }
    // For each track of the state's clip, its slot in bindings().
    const std::vector<int>& trackBindings(int state) const { return trackBindings_[state]; }

private:
    int AddParameter(AnimatorParameter parameter);
    void Add(int from, std::string_view to, AnimatorTransition transition,
             const std::string& where);
    int RequireState(std::string_view name, const std::string& where) const;
    int BindingFor(const AnimationTrack& track);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimationState> states_;
    std::vector<int> stateHashes_;
    int defaultState_ = -1;
    std::vector<Transition> transitions_;
    std::vector<int> anyState_;
    std::vector<std::vector<int>> fromState_;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> trackBindings_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
