/*
 * Runs a state machine over animation clips and writes the resulting pose to transforms and colour
 * components. Step drives a frame: it takes transitions, moves the state time on in passes cut at
 * exit times, applies the pose, then sends the events of the recorded passes. Enter starts a state
 * and leaves pending flags that a later Step works off. Parameter values are indexed like the
 * controller's parameters and bound targets like its bindings, so both lists are rebuilt when the
 * controller changes. Binding has to come before a pose is applied.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ColorTarget.h"
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Seconds of state time within which an event or an exit time counts as reached: sums of
// frame deltas land a hair short of round times.
constexpr double kEpsilon = 1e-5;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
    }
    return "parameter";
}

Vector4 ToVector(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// The four floats keep w last, while the constructor takes it first.
Quaternion ToQuaternion(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

}  // namespace

Animator::Animator(AnimatorControllerPtr controller) {
    SetRuntimeAnimatorController(std::move(controller));
}

// The system holds a bare pointer, so a registered animator has to take itself out before it goes
// away.
Animator::~Animator() {
    if (system_)
        system_->Remove(*this);
}

// Parameters and the default state are ready at once, even before Awake, but looking up paths
// needs the object and waits for it. The old bindings are dropped, so the new ones record as
// default whatever the properties hold when they are bound. With a null controller the animator
// has no state and Step does nothing.
void Animator::SetRuntimeAnimatorController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    bound_.clear();
    bindPending_ = true;
    state_ = -1;
    ResetParameters();
    if (controller_ && controller_->defaultState() >= 0)
        Enter(controller_->defaultState(), 0.0f);
    if (controller_ && awake_)
        Bind();
}

void Animator::Awake() {
    awake_ = true;
    if (controller_ && bindPending_)
        Bind();
}

void Animator::OnEnable() {
    // The first enabling skips the rebind: the default state is already entered, and a Play or a
    // parameter set before then is kept.
    if (enabledBefore_ && !keepAnimatorStateOnDisable)
        Rebind();
    enabledBefore_ = true;
    engine().animation.Add(*this);
}

void Animator::OnDisable() {
    if (system_)
        system_->Remove(*this);
}

// Fills values_ in the order of the controller's parameters, since conditions and Value look
// entries up by that index. A trigger starts cleared whatever its defaultBool says.
void Animator::ResetParameters() {
    values_.clear();
    if (!controller_)
        return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        ParameterValue v;
        v.flag = p.type == AnimatorParameterType::Bool && p.defaultBool;
        v.number = p.defaultFloat;
        v.integer = p.defaultInt;
        values_.push_back(v);
    }
}

// Resolves each binding to a live object and records the value found there as its default. Entries
// keep the index of their binding, so a path that leads nowhere leaves an empty entry, which
// WriteDefault and ApplyPose pass over. The controller must not be null; the callers check that.
void Animator::Bind() {
    bindPending_ = false;
    const auto& bindings = controller_->bindings();
    bound_.resize(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorController::Binding& b = bindings[i];
        BoundProperty& p = bound_[i];
        Transform* target = b.path.empty() ? &transform() : transform().Find(b.path);
        if (!target) {
            p = BoundProperty{};
            engine().log.Warning("animator on " + gameObject().name() + " (" + controller_->name() +
                                 "): no object at \"" + b.path + "\"");
            continue;
        }
        if (b.property != AnimatedProperty::Color) {
            // The same object as before keeps the default recorded when it was first bound.
            if (p.transform.get() == target && p.hasDefault)
                continue;
            p.transform = target;
            p.hasDefault = true;
            switch (b.property) {
                case AnimatedProperty::LocalPosition:
                    p.defaultValue = Vector4(target->localPosition(), 0.0f);
                    break;
                case AnimatedProperty::LocalScale:
                    p.defaultValue = Vector4(target->localScale(), 0.0f);
                    break;
                // Both rotation kinds record the quaternion, so a default is restored without a
                // detour through angles.
                default: {
                    const Quaternion q = target->localRotation();
                    p.defaultValue = Vector4(q.x, q.y, q.z, q.w);
                    break;
                }
            }
            continue;
        }
        Component* owner = nullptr;
        ColorTarget* color = nullptr;
        Color value;
        // The first component that knows the colour name is bound, even if later ones know it too.
        for (const auto& c : target->gameObject().components()) {
            auto* candidate = dynamic_cast<ColorTarget*>(c.get());
            if (candidate && candidate->GetAnimatedColor(b.colorProperty, value)) {
                owner = c.get();
                color = candidate;
                break;
            }
        }
        if (!owner) {
            p = BoundProperty{};
            engine().log.Warning("animator on " + gameObject().name() + " (" + controller_->name() +
                                 "): no colour \"" + b.colorProperty + "\" at \"" + b.path + "\"");
            continue;
        }
        // Without this a second bind could record an animated colour as the default.
        if (p.colorOwner.get() == owner && p.hasDefault)
            continue;
        p.transform = target;
        p.colorOwner = owner;
        p.color = color;
        p.defaultValue = ToVector(value);
        p.hasDefault = true;
    }
}

void Animator::Rebind() {
    if (!controller_)
        return;
    // Defaults go back before Bind, because Bind reads the current value of each target that
    // changed. A path that now leads to an object another track was moving would otherwise record
    // the animated value as its default.
    for (std::size_t b = 0; b < bound_.size(); ++b)
        WriteDefault(static_cast<int>(b));
    if (awake_)
        Bind();
    else
        bindPending_ = true;
    ResetParameters();
    state_ = -1;
    if (controller_->defaultState() >= 0)
        Enter(controller_->defaultState(), 0.0f);
}

// Puts back one recorded value. A binding that was not resolved, or whose target has gone since,
// is passed over.
void Animator::WriteDefault(int binding) {
    const BoundProperty& p = bound_[static_cast<std::size_t>(binding)];
    if (!p.hasDefault)
        return;
    const AnimatorController::Binding& b =
        controller_->bindings()[static_cast<std::size_t>(binding)];
    if (b.property == AnimatedProperty::Color) {
        // The handle is tested first because p.color is a bare pointer into the same component.
        if (p.colorOwner)
            p.color->SetAnimatedColor(b.colorProperty, Color{p.defaultValue.x, p.defaultValue.y,
                                                             p.defaultValue.z, p.defaultValue.w});
        return;
    }
    Transform* t = p.transform.get();
    if (!t)
        return;
    switch (b.property) {
        case AnimatedProperty::LocalPosition:
            t->SetLocalPosition(Vector3(p.defaultValue));
            break;
        case AnimatedProperty::LocalScale:
            t->SetLocalScale(Vector3(p.defaultValue));
            break;
        default:
            t->SetLocalRotation(ToQuaternion(p.defaultValue));
            break;
    }
}

// Starts a state without touching any object; the flags leave that to ApplyPose. The offset
// becomes state seconds: with a length of 2, an offset of 0.25 gives 0.5, and 2.25 gives 4.5, the
// third pass of a loop. Entering the current state restarts it and counts as a jump too. The index
// is not checked, so callers pass a valid one.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    time_ = static_cast<double>(normalizedTime) *
            static_cast<double>(controller_->states()[static_cast<std::size_t>(state)].length);
    fromEntry_ = true;
    posePending_ = true;
    defaultsPending_ = true;
    ++jumps_;
}

// Conditions are joined by "and", so a transition without any holds at once. Triggers are only
// read here; Take clears them, and only for the transition that is really taken.
bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using Mode = AnimatorCondition::Mode;
    for (const AnimatorController::Condition& c : t.conditions) {
        const ParameterValue& v = values_[static_cast<std::size_t>(c.parameter)];
        const bool isInt = controller_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
                           AnimatorParameterType::Int;
        // Float and Int parameters share the ordered comparisons, an Int being turned into a float
        // for them.
        const float number = isInt ? static_cast<float>(v.integer) : v.number;
        bool holds = false;
        switch (c.mode) {
            case Mode::Trigger:
            case Mode::If:
                holds = v.flag;
                break;
            case Mode::IfNot:
                holds = !v.flag;
                break;
            case Mode::Greater:
                holds = number > c.threshold;
                break;
            case Mode::Less:
                holds = number < c.threshold;
                break;
            case Mode::Equals:
                // Equality reads the integer field alone and cuts the threshold to a whole number,
                // so a threshold of 3.0 matches 3.
                holds = v.integer == static_cast<int>(c.threshold);
                break;
            case Mode::NotEqual:
                holds = v.integer != static_cast<int>(c.threshold);
                break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// The state time is not wrapped at the end of a loop, so an exit time stays reached once passed.
// An exit time of 0.75 in a state of length 2 lies at 1.5: it counts as reached from 1.49999 on,
// and still at 3.0 in the second loop.
bool Animator::ExitReached(const AnimatorController::Transition& t, double time) const {
    const double length = controller_->states()[static_cast<std::size_t>(state_)].length;
    return time >= static_cast<double>(t.exitTime) * length - kEpsilon;
}

void Animator::Take(const AnimatorController::Transition& t) {
    // A state left before its pose was shown shows it now, so its last keys are not lost.
    if (posePending_)
        ApplyPose();
    // Only triggers are used up. A bool keeps its value and can satisfy the next state's
    // transitions as well.
    for (const AnimatorController::Condition& c : t.conditions) {
        if (c.mode == AnimatorCondition::Mode::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].flag = false;
    }
    // Enter comes last because it overwrites state_ and time_, which ApplyPose above still needs.
    Enter(t.to, t.offset);
}

// Takes at most one transition, judged at the current state time. When several hold, the first in
// list order wins, and any-state ones come before the state's own.
bool Animator::TryTransition() {
    const AnimatorController& c = *controller_;
    for (int i : c.anyStateTransitions()) {
        const auto& t = c.transitions()[static_cast<std::size_t>(i)];
        // Without this an any-state transition on a bool would restart its own target at every
        // update while the bool is true.
        if (t.to == state_ && !t.canTransitionToSelf)
            continue;
        if ((!t.hasExitTime || ExitReached(t, time_)) && ConditionsHold(t)) {
            Take(t);
            return true;
        }
    }
    for (int i : c.transitionsFrom(state_)) {
        const auto& t = c.transitions()[static_cast<std::size_t>(i)];
        if ((!t.hasExitTime || ExitReached(t, time_)) && ConditionsHold(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

// The exit-time transition whose exit time falls first within (from, to]; -1 for none.
int Animator::FindExitCrossing(double from, double to, double& at) const {
    const AnimatorController& c = *controller_;
    const double length = c.states()[static_cast<std::size_t>(state_)].length;
    int found = -1;
    double first = 0.0;
    auto consider = [&](int index) {
        const auto& t = c.transitions()[static_cast<std::size_t>(index)];
        if (!t.hasExitTime)
            return;
        const double exit = static_cast<double>(t.exitTime) * length;
        // The lower bound leaves out exits already reached at `from`, which TryTransition has
        // dealt with. The strict comparison with `first` settles a tie for the one considered
        // earlier, so an any-state transition beats the state's own. An exit whose conditions fail
        // does not cut the pass.
        if (exit - kEpsilon > from && exit - kEpsilon <= to && (found < 0 || exit < first) &&
            ConditionsHold(t)) {
            found = index;
            first = exit;
        }
    };
    for (int i : c.anyStateTransitions()) {
        if (c.transitions()[static_cast<std::size_t>(i)].to != state_ ||
            c.transitions()[static_cast<std::size_t>(i)].canTransitionToSelf)
            consider(i);
    }
    for (int i : c.transitionsFrom(state_))
        consider(i);
    // An exit may count as reached while up to kEpsilon past `to`. With the exit at 1.0 and `to`
    // at 0.999995 the pass ends at 0.999995, so it cannot use more time than the frame has.
    // Without a crossing `at` is left as the caller set it.
    if (found >= 0)
        at = std::min(first, to);
    return found;
}

void Animator::Step(float delta) {
    if (!controller_ || state_ < 0)
        return;
    // ApplyPose indexes bound_ by binding, so the list must be filled before a transition or the
    // pose below uses it.
    if (bindPending_)
        Bind();
    double remaining =
        static_cast<double>(delta) * (speed > 0.0f ? static_cast<double>(speed) : 0.0);
    // Written as a negation so that a frame time that is not a number ends up here as well.
    if (!(remaining > 0.0)) {
        // Frozen, but a Play or a Rebind still shows its pose.
        if (posePending_)
            ApplyPose();
        return;
    }
    // Every transition of this update draws on the budget, which stops states that lead to each
    // other from looping forever. Once it is used up the state plays on past its exit, and
    // TryTransition can take that exit at the next update.
    int budget = kMaxTransitionsPerUpdate;
    if (TryTransition())
        --budget;
    int passes = 0;
    for (;;) {
        const AnimationState& st = controller_->states()[static_cast<std::size_t>(state_)];
        const double from = time_;
        // Frame time becomes state time here and is turned back after a crossing. With 0.5 s
        // remaining, a state speed of 2 and `from` at 1.8, `to` is 2.8; an exit at 2.0 uses 0.1 s
        // and leaves 0.4 s for the next state. A crossing needs `to` beyond `from`, so the speed
        // is above 0 where it divides below.
        const double to = from + remaining * static_cast<double>(st.speed);
        double at = to;
        const int crossing = budget > 0 ? FindExitCrossing(from, to, at) : -1;
        // A further pass needs a crossing and each crossing costs one of the budget, so there are
        // at most 8 + 1 passes, the size of passes_.
        passes_[static_cast<std::size_t>(passes++)] = {state_, from, at, fromEntry_};
        // Only the first pass after an entry includes events at its very start. A later pass
        // begins where the one before ended and would send them twice.
        fromEntry_ = false;
        time_ = at;
        if (crossing < 0)
            break;
        // The rest of the frame goes to the next state, as if updates had been finer.
        remaining = std::max(0.0, remaining - (at - from) / static_cast<double>(st.speed));
        posePending_ = true;  // the pose at the exit itself
        Take(controller_->transitions()[static_cast<std::size_t>(crossing)]);
        --budget;
        // The conditions of the new state may hold already, in which case it is left before time
        // passes in it.
        if (budget > 0 && TryTransition())
            --budget;
    }
    ApplyPose();
    // Events go last: handlers find the new pose in place, and since one may destroy this
    // animator, no member may be used after this call.
    FireEvents(passes);
}

// Writes the current state at time_ to the bound targets. slots[i] is the binding of the clip's
// track i, so the two lists are walked together.
void Animator::ApplyPose() {
    posePending_ = false;
    const AnimatorController& c = *controller_;
    const AnimationState& st = c.states()[static_cast<std::size_t>(state_)];
    const std::vector<int>& slots = c.trackBindings(state_);
    // Runs once per entry rather than every frame, so other code can change a property this state
    // does not drive without having it reset at each update.
    if (defaultsPending_) {
        defaultsPending_ = false;
        if (st.writeDefaults) {
            for (std::size_t b = 0; b < bound_.size(); ++b) {
                if (std::find(slots.begin(), slots.end(), static_cast<int>(b)) == slots.end())
                    WriteDefault(static_cast<int>(b));
            }
        }
    }
    // A state without a clip has still put the defaults back above.
    if (!st.clip)
        return;
    const double length = st.length;
    // With a length of 2 and a state time of 5, a loop samples at 1, while a state that does not
    // loop holds its end at 2.
    const auto time =
        static_cast<float>(st.loop ? std::fmod(time_, length) : std::min(time_, length));
    const std::vector<AnimationTrack>& tracks = st.clip->tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        const BoundProperty& p = bound_[static_cast<std::size_t>(slots[i])];
        const Vector4 v = track.Sample(time);
        if (track.property == AnimatedProperty::Color) {
            if (p.colorOwner)
                p.color->SetAnimatedColor(track.colorProperty, Color{v.x, v.y, v.z, v.w});
            continue;
        }
        // The target may have been destroyed since it was bound; its track is skipped and the rest
        // still apply.
        Transform* t = p.transform.get();
        if (!t)
            continue;
        switch (track.property) {
            case AnimatedProperty::LocalPosition:
                t->SetLocalPosition(Vector3(v));
                break;
            case AnimatedProperty::LocalRotation:
                t->SetLocalRotation(ToQuaternion(v));
                break;
            case AnimatedProperty::LocalEulerAngles:
                t->SetLocalRotation(math::Euler(Vector3(v)));
                break;
            case AnimatedProperty::LocalScale:
                t->SetLocalScale(Vector3(v));
                break;
            case AnimatedProperty::Color:
                break;
        }
    }
}

// Goes through the recorded passes in order. The local copy of the controller keeps its states and
// event names alive when a handler swaps in another one.
void Animator::FireEvents(int passes) {
    // Handlers may jump, disable or destroy this animator or swap its controller; the events of
    // this update stop as soon as one does.
    const AnimatorControllerPtr controller = controller_;
    const Handle<Animator> self(this);
    // A count is compared rather than the state, because a handler may play the same state again.
    const unsigned jumps = jumps_;
    for (int i = 0; i < passes; ++i) {
        const Pass pass = passes_[static_cast<std::size_t>(i)];
        const AnimationState& st = controller->states()[static_cast<std::size_t>(pass.state)];
        if (st.events.empty())
            continue;
        const double length = st.length;
        long long firstLoop = 0;
        long long lastLoop = 0;
        // Finds the loops the pass touches. With a length of 2, a pass from 3.9 to 4.1 covers
        // loops 1 and 2, so an event at 0 is tried at 2 and at 4, and only 4 fires. A state that
        // does not loop stays at loop 0, so its events do not repeat while its time counts on past
        // the end.
        if (st.loop) {
            firstLoop =
                std::max(0LL, static_cast<long long>(std::floor((pass.from - kEpsilon) / length)));
            lastLoop = static_cast<long long>(std::floor((pass.to + kEpsilon) / length));
        }
        for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
            for (const AnimationEvent& e : st.events) {
                const double t = static_cast<double>(loop) * length + static_cast<double>(e.time);
                // Both bounds shift the event by the same epsilon, so neighbouring passes send it
                // once. An event at 1.0 fires in a pass ending at 0.999995, and the next pass,
                // starting there, finds 0.99999 behind it. After an entry the lower bound is
                // inclusive: entering at 1.0 sends an event at 1.0 but none at 0.5.
                const bool started =
                    pass.fromEntry ? t >= pass.from - kEpsilon : t - kEpsilon > pass.from;
                if (!started || t - kEpsilon > pass.to)
                    continue;
                // Walked by index with the size read anew each time, since a handler may add or
                // remove components and spoil an iterator.
                for (std::size_t c = 0; c < gameObject().components().size(); ++c) {
                    auto* receiver =
                        dynamic_cast<AnimationEventReceiver*>(gameObject().components()[c].get());
                    if (receiver)
                        receiver->OnAnimationEvent(e.name);
                    // Tested after each receiver, because once the animator is gone even
                    // gameObject() must not be called.
                    if (!self)
                        return;
                }
                // Tested only when the receivers have all had this event, so a jump made by the
                // first does not keep it from the others.
                if (jumps_ != jumps || !isActiveAndEnabled() || controller_ != controller)
                    return;
            }
        }
    }
}

// Turns a name into an index into values_, or into -1 after a warning if there is no controller,
// no such parameter or one of another type. Callers hand the result straight to Value, which makes
// -1 a null pointer: a failed set then changes nothing and a failed get reads false or 0.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int p = controller_ ? controller_->FindParameter(name) : -1;
    if (p < 0 || controller_->parameters()[static_cast<std::size_t>(p)].type != type) {
        WarnMissing(std::string("no ") + TypeName(type) + " \"" + std::string(name) + "\"");
        return -1;
    }
    return p;
}

int Animator::Parameter(int id, AnimatorParameterType type) const {
    const int p = controller_ ? controller_->FindParameter(id) : -1;
    if (p < 0 || controller_->parameters()[static_cast<std::size_t>(p)].type != type) {
        WarnMissing(std::string("no ") + TypeName(type) + " with id " + std::to_string(id));
        return -1;
    }
    return p;
}

void Animator::WarnMissing(std::string_view what) const {
    engine().log.Warning("animator on " + gameObject().name() + " (" +
                         (controller_ ? controller_->name() : std::string("no controller")) +
                         "): " + std::string(what));
}

// The trigger is a flag and not a counter, so two calls before an update are used up by one
// transition.
void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Trigger)))
        v->flag = true;
}
void Animator::SetTrigger(int id) {
    if (ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Trigger)))
        v->flag = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Trigger)))
        v->flag = false;
}
void Animator::ResetTrigger(int id) {
    if (ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Trigger)))
        v->flag = false;
}
// The type must match exactly; the name of a trigger only logs a warning here, although both kinds
// use the same flag.
void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Bool)))
        v->flag = value;
}
void Animator::SetBool(int id, bool value) {
    if (ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Bool)))
        v->flag = value;
}
bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Bool));
    return v && v->flag;
}
bool Animator::GetBool(int id) const {
    const ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Bool));
    return v && v->flag;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Float)))
        v->number = value;
}
void Animator::SetFloat(int id, float value) {
    if (ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Float)))
        v->number = value;
}
// No conversion between number types: asking for an Int parameter here warns and gives 0.
float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Float));
    return v ? v->number : 0.0f;
}
float Animator::GetFloat(int id) const {
    const ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Float));
    return v ? v->number : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Int)))
        v->integer = value;
}
void Animator::SetInteger(int id, int value) {
    if (ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Int)))
        v->integer = value;
}
int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* v = Value(Parameter(name, AnimatorParameterType::Int));
    return v ? v->integer : 0;
}
int Animator::GetInteger(int id) const {
    const ParameterValue* v = Value(Parameter(id, AnimatorParameterType::Int));
    return v ? v->integer : 0;
}

// Unlike Take, this consumes no trigger and does not show a pose still pending for the state being
// left. An unknown name leaves the current state running.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateName) : -1;
    if (s < 0) {
        WarnMissing("no state \"" + std::string(stateName) + "\"");
        return;
    }
    Enter(s, normalizedTime);
}

void Animator::Play(int stateId, float normalizedTime) {
    const int s = controller_ ? controller_->FindState(stateId) : -1;
    if (s < 0) {
        WarnMissing("no state with id " + std::to_string(stateId));
        return;
    }
    Enter(s, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0) {
        WarnMissing("no layer " + std::to_string(layerIndex));
        return {};
    }
    // The empty result answers false to IsName for every name.
    if (!controller_ || state_ < 0)
        return {};
    const AnimationState& st = controller_->states()[static_cast<std::size_t>(state_)];
    AnimatorStateInfo info;
    info.name = st.name;
    info.nameHash = StringToHash(st.name);
    // A state of length 3 at speed 2 reports 1.5. A speed of 0 or less cannot give a duration, so
    // the plain length is reported.
    info.length = st.speed > 0.0f ? st.length / st.speed : st.length;
    // State time already includes the state's speed, so it is divided by the plain length: 4.5 in
    // a state of length 2 gives 2.25.
    info.normalizedTime = static_cast<float>(time_ / static_cast<double>(st.length));
    info.speed = st.speed;
    info.loop = st.loop;
    return info;
}

}  // namespace engine
