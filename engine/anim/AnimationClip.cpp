/*
 * Stores keyframe tracks for one clip and evaluates a track at a given time. The typed Add methods
 * turn their keys into a common form, parallel lists of times and four-component values, and pass
 * it to AddTrack, which checks it before storing it. Sample relies on those checks: it needs at
 * least one key and strictly rising times. Errors in clip data are therefore thrown while the clip
 * is being built and not during playback.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Math.h"

namespace engine {

namespace {

Vector4 FromQuaternion(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// The constructor takes w first while the stored vector keeps it last, so the reordering here
// undoes FromQuaternion.
Quaternion ToQuaternion(Vector4 v) {
    return Quaternion(v.w, v.x, v.y, v.z);
}

}  // namespace

// Holds the first value before the first key and the last value after the last one, so a track
// shorter than its clip simply rests. A track with a single key is constant.
Vector4 AnimationTrack::Sample(float time) const {
    if (time <= times.front())
        return values.front();
    if (time >= times.back())
        return values.back();
    // First key after `time`; the range checks above keep it inside (0, size).
    const auto next = static_cast<std::size_t>(std::upper_bound(times.begin(), times.end(), time) -
                                               times.begin());
    // A time exactly on an inner key makes that key `prev`, so the key's own value comes out. With
    // keys at 0, 0.15 and 0.4, time 0.2 gives next = 2 and prev = 1.
    const std::size_t prev = next - 1;
    if (interpolation == KeyInterpolation::Step)
        return values[prev];
    // For that example t = 0.05 / 0.25 = 0.2, which Smooth eases to 0.04 * 2.6 = 0.104.
    float t = (time - times[prev]) / (times[next] - times[prev]);
    if (interpolation == KeyInterpolation::Smooth)
        t = t * t * (3.0f - 2.0f * t);
    // Only quaternion tracks take the spherical path. Euler tracks are blended per component
    // below, so keys of 0 and 360 degrees give a full turn.
    if (property == AnimatedProperty::LocalRotation)
        return FromQuaternion(
            math::SlerpUnclamped(ToQuaternion(values[prev]), ToQuaternion(values[next]), t));
    return values[prev] + (values[next] - values[prev]) * t;
}

AnimationClip::AnimationClip(std::string name, float length)
    : name_(std::move(name)), length_(length) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (!(length_ > 0.0f))
        throw std::invalid_argument("animation clip " + name_ + ": length must be above 0");
}

// All checks come before the push, so a track that throws leaves the clip as it was.
AnimationClip& AnimationClip::AddTrack(AnimationTrack track) {
    const std::string where = "animation clip " + name_ + ": track \"" + track.path + "\"";
    if (track.times.empty())
        throw std::invalid_argument(where + ": no keys");
    for (std::size_t i = 0; i < track.times.size(); ++i) {
        // Equal times are refused too, because Sample divides by the distance between neighbouring
        // keys.
        if (track.times[i] < 0.0f || (i > 0 && !(track.times[i] > track.times[i - 1])))
            throw std::invalid_argument(where + ": key " + std::to_string(i) +
                                        " is not after the previous one");
    }
    for (const AnimationTrack& t : tracks_) {
        // Quaternion and Euler tracks both set the local rotation, so having one of each on the
        // same path counts as a duplicate.
        const bool sameRotation = (t.property == AnimatedProperty::LocalRotation ||
                                   t.property == AnimatedProperty::LocalEulerAngles) &&
                                  (track.property == AnimatedProperty::LocalRotation ||
                                   track.property == AnimatedProperty::LocalEulerAngles);
        if (t.path == track.path && (t.property == track.property || sameRotation) &&
            t.colorProperty == track.colorProperty)
            throw std::invalid_argument(where + ": the property is animated twice");
    }
    tracks_.push_back(std::move(track));
    return *this;
}

namespace {

template <class V, class Convert>
AnimationTrack MakeTrack(std::string path, AnimatedProperty property,
                         const std::vector<Keyframe<V>>& keys, KeyInterpolation interpolation,
                         Convert convert) {
    // An empty key list passes through here and is rejected by AddTrack.
    AnimationTrack track{std::move(path), property, {}, interpolation, {}, {}};
    track.times.reserve(keys.size());
    track.values.reserve(keys.size());
    for (const auto& key : keys) {
        track.times.push_back(key.time);
        track.values.push_back(convert(key.value));
    }
    return track;
}

Vector4 FromVector(Vector3 v) {
    return {v, 0.0f};
}

}  // namespace

AnimationClip& AnimationClip::AddPositionTrack(std::string path,
                                               const std::vector<Keyframe<Vector3>>& keys,
                                               KeyInterpolation interpolation) {
    return AddTrack(MakeTrack(std::move(path), AnimatedProperty::LocalPosition, keys, interpolation,
                              FromVector));
}

AnimationClip& AnimationClip::AddRotationTrack(std::string path,
                                               const std::vector<Keyframe<Quaternion>>& keys,
                                               KeyInterpolation interpolation) {
    // Normalized once on entry, so Sample interpolates between unit quaternions.
    auto convert = [](Quaternion q) { return FromQuaternion(math::Normalize(q)); };
    return AddTrack(
        MakeTrack(std::move(path), AnimatedProperty::LocalRotation, keys, interpolation, convert));
}

AnimationClip& AnimationClip::AddEulerTrack(std::string path,
                                            const std::vector<Keyframe<Vector3>>& keys,
                                            KeyInterpolation interpolation) {
    return AddTrack(MakeTrack(std::move(path), AnimatedProperty::LocalEulerAngles, keys,
                              interpolation, FromVector));
}

AnimationClip& AnimationClip::AddScaleTrack(std::string path,
                                            const std::vector<Keyframe<Vector3>>& keys,
                                            KeyInterpolation interpolation) {
    return AddTrack(
        MakeTrack(std::move(path), AnimatedProperty::LocalScale, keys, interpolation, FromVector));
}

AnimationClip& AnimationClip::AddColorTrack(std::string path, std::string colorProperty,
                                            const std::vector<Keyframe<Color>>& keys,
                                            KeyInterpolation interpolation) {
    auto convert = [](Color c) { return Vector4(c.r, c.g, c.b, c.a); };
    AnimationTrack track =
        MakeTrack(std::move(path), AnimatedProperty::Color, keys, interpolation, convert);
    // Has to be set before AddTrack, whose duplicate check compares it; this lets one object
    // animate several differently named colours.
    track.colorProperty = std::move(colorProperty);
    return AddTrack(std::move(track));
}

}  // namespace engine
