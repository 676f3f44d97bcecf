#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Types.h"
#include "engine/input/Input.h"

namespace engine {

// A scripted player's finger: pointer actions planned at frame numbers, fed to an Input's
// backend side before its BeginFrame. Frame numbers are whatever counter the caller passes to
// Apply (usually the number of the frame about to begin). Actions on the same frame keep the
// order they were added in.
class ScriptedTouches {
public:
    void Press(int frame, Vector2 position);
    void MoveTo(int frame, Vector2 position);
    // Releases where the finger last was.
    void Release(int frame);
    void Release(int frame, Vector2 position);

    // Began on `frame`, Ended on the next; the next tap may start two frames later.
    void Tap(int frame, Vector2 position);
    // Press at `from` on `frame`, then one move per frame reaching `to` on `frame + frames`,
    // released there on the frame after.
    void Drag(int frame, Vector2 from, Vector2 to, int frames);
    // Began on `frame`, Stationary while held, Ended on `frame + frames`.
    void Hold(int frame, Vector2 position, int frames);

    // Feeds every action due on or before `frame` that has not been fed yet.
    void Apply(int frame, Input& input);

    bool Done() const { return next_ >= actions_.size(); }
    // The frame of the last action planned; -1 when there is none.
    int lastFrame() const;
    void Clear();

private:
    enum class Kind { Press, Move, Release, ReleaseInPlace };
    struct Action {
        int frame;
        Kind kind;
        Vector2 position;
    };

    void Add(int frame, Kind kind, Vector2 position);

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    Vector2 position_{0.0f};
};

}  // namespace engine
