#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// What a track of a clip drives on its object.
enum class AnimatedProperty {
    LocalPosition,
    LocalRotation,     // quaternion keys, slerped
    LocalEulerAngles,  // degree keys, each angle interpolated on its own (so 0 -> 360 spins)
    LocalScale,
    Color,  // a named colour of a ColorTarget component
};

enum class KeyInterpolation {
    Linear,
    Step,    // holds each key until the next
    Smooth,  // eases in and out of every key
};

// Keyframes for one property of one object under the animated one. Values are kept as four
// floats whatever the property: xyz for vectors and angles, xyzw for quaternions, rgba.
struct AnimationTrack {
    std::string path;  // "" is the animated object itself, "Door/Glass" a descendant
    AnimatedProperty property;
    std::string colorProperty;  // the colour's name, for Color tracks
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;  // seconds, strictly increasing
    std::vector<Vector4> values;

    // The value at `time`; before the first key the first, after the last the last.
    Vector4 Sample(float time) const;
};

template <class V>
struct Keyframe {
    float time;
    V value;
};

// A named, authored set of tracks of a given length. Built once by content code and then shared
// read-only by every state and animator that plays it.
class AnimationClip {
public:
    AnimationClip(std::string name, float length);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // Each throws std::invalid_argument for no keys, keys out of order or a second track of the
    // same property on the same path.
    AnimationClip& AddPositionTrack(std::string path, const std::vector<Keyframe<Vector3>>& keys,
                                    KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& AddRotationTrack(std::string path, const std::vector<Keyframe<Quaternion>>& keys,
                                    KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& AddEulerTrack(std::string path, const std::vector<Keyframe<Vector3>>& keys,
                                 KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& AddScaleTrack(std::string path, const std::vector<Keyframe<Vector3>>& keys,
                                 KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationClip& AddColorTrack(std::string path, std::string colorProperty,
                                 const std::vector<Keyframe<Color>>& keys,
                                 KeyInterpolation interpolation = KeyInterpolation::Linear);

private:
    AnimationClip& AddTrack(AnimationTrack track);

    std::string name_;
    float length_;
    std::vector<AnimationTrack> tracks_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace engine
