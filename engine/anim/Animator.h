#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class AnimationSystem;
class ColorTarget;
class Transform;

enum class AnimatorUpdateMode {
    Normal,        // scaled frame time: a time scale of 0 freezes the animator
    UnscaledTime,  // runs on through a time scale of 0
};

// A snapshot of the state an animator plays on its layer.
struct AnimatorStateInfo {
    std::string_view name;  // valid while the animator keeps its controller
    int nameHash = 0;
    // Seconds one pass takes at the state's speed (the animator's own speed not counted).
    float length = 0.0f;
    // Passes so far: 0.5 half-way through the first, 2.25 a quarter into the third loop. A state
    // that does not loop keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

// Plays an authored controller on its object. Once per frame, after Update:
//  1. the first transition whose conditions hold is taken (any-state ones first), consuming the
//     triggers it tests;
//  2. the state advances by frame time x speed x the state's speed; an exit time reached within
//     the frame cuts to the next state there, which gets the rest of the frame;
//  3. the state's pose is written to the objects its tracks name;
//  4. the events passed are sent to the AnimationEventReceiver components of the object: once
//     per pass through a state, and those at the entry time as the state is entered.
// Parameters set between two updates are seen at the next one, so the current state read right
// after SetTrigger is still the state the trigger will leave. A frame of no time (a time scale
// of 0, speed 0) takes no transition and fires nothing; pending triggers wait for time to run.
class Animator : public Component {
public:
    static constexpr int StringToHash(std::string_view name) {
        return AnimatorController::StringToHash(name);
    }
    // Transitions one update may chain (exit times crossed within a long frame).
    static constexpr int kMaxTransitionsPerUpdate = 8;

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller);
    ~Animator() override;

    float speed = 1.0f;  // multiplies the frame time; 0 or less holds the animator
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Off: becoming enabled again (after a deactivation, say) rebinds: default pose, default
    // state, default parameters.
    bool keepAnimatorStateOnDisable = false;

    const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
    // Starts the new controller from its default state with default parameters.
    void SetRuntimeAnimatorController(AnimatorControllerPtr controller);

    // Parameters by name or by StringToHash id; an unknown name or a wrong type logs a warning.
    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;

    // Switches to the state at once (what GetCurrentAnimatorStateInfo reports from here on);
    // its pose and its events from `normalizedTime` on follow at the next update.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateId, float normalizedTime = 0.0f);
    // Back to the pose the animated properties had when first bound, the default state and the
    // default parameters; the track paths are looked up again.
    void Rebind();

    // Only layer 0 exists; other layers log a warning and read as an empty state.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // Once, when the object first becomes active: binds the tracks and records the default pose.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct BoundProperty {
        Handle<Transform> transform;
        Handle<Component> colorOwner;
        ColorTarget* color = nullptr;  // valid while colorOwner is
        Vector4 defaultValue{0.0f};
        bool hasDefault = false;
    };
    struct ParameterValue {
        bool flag = false;  // triggers and bools
        float number = 0.0f;
        int integer = 0;
    };
    // A stretch of one state's time passed during an update, for its events.
    struct Pass {
        int state;
        double from;
        double to;
        bool fromEntry;  // events at `from` itself fire too
    };

    // One frame: `delta` seconds of the clock the update mode names.
    void Step(float delta);
    void Bind();
    void ResetParameters();
    void Enter(int state, float normalizedTime);
    bool TryTransition();
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitReached(const AnimatorController::Transition& t, double time) const;
    int FindExitCrossing(double from, double to, double& at) const;
    void Take(const AnimatorController::Transition& t);
    void ApplyPose();
    void WriteDefault(int binding);
    void FireEvents(int passes);
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    int Parameter(int id, AnimatorParameterType type) const;
    ParameterValue* Value(int parameter) {
        return parameter >= 0 ? &values_[static_cast<std::size_t>(parameter)] : nullptr;
    }
    const ParameterValue* Value(int parameter) const {
        return parameter >= 0 ? &values_[static_cast<std::size_t>(parameter)] : nullptr;
    }
    void WarnMissing(std::string_view what) const;

    AnimatorControllerPtr controller_;
    std::vector<ParameterValue> values_;
    std::vector<BoundProperty> bound_;
    bool bindPending_ = true;
    int state_ = -1;
    double time_ = 0.0;  // state seconds: from the entry offset on, counting on through loops
    bool fromEntry_ = true;
    bool posePending_ = true;
    bool defaultsPending_ = true;
    unsigned jumps_ = 0;  // counts state changes, so event handlers that jump are noticed
    bool awake_ = false;
    bool enabledBefore_ = false;
    std::array<Pass, kMaxTransitionsPerUpdate + 1> passes_{};
    AnimationSystem* system_ = nullptr;  // set while registered
    int slot_ = -1;
};

}  // namespace engine
