/*
 * Holds plain pointers to ropes and renderers, each listed at most once, so an object must be
 * removed before it dies. Step walks both lists directly, so neither may change while it runs.
 */
#include "engine/rope/RopeSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Time.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeMeshRenderer.h"

namespace engine {

void RopeSystem::Add(Rope& rope) {
    if (std::find(ropes_.begin(), ropes_.end(), &rope) == ropes_.end())
        ropes_.push_back(&rope);
}

void RopeSystem::Remove(Rope& rope) {
    ropes_.erase(std::remove(ropes_.begin(), ropes_.end(), &rope), ropes_.end());
}

void RopeSystem::Add(RopeMeshRenderer& renderer) {
    if (std::find(renderers_.begin(), renderers_.end(), &renderer) == renderers_.end())
        renderers_.push_back(&renderer);
}

void RopeSystem::Remove(RopeMeshRenderer& renderer) {
    renderers_.erase(std::remove(renderers_.begin(), renderers_.end(), &renderer),
                     renderers_.end());
}

void RopeSystem::AfterUpdate() {
    Step(time_.deltaTime());
}

void RopeSystem::Step(float dt) {
    if (dt > 0 && !ropes_.empty()) {
        // With the defaults, 0.04 s gives ceil(2.4) = 3 steps of about 0.0133 s, while 0.1 s asks
        // for 6 and is capped at 4 steps of 0.025 s.
        const int steps =
            std::clamp(static_cast<int>(std::ceil(dt / maxStep)), 1, std::max(maxSubSteps, 1));
        const float sub = dt / static_cast<float>(steps);
        for (int s = 0; s < steps; ++s)
            for (Rope* rope : ropes_)
                rope->Simulate(sub);
    }
    // Outside the test above, so meshes are rebuilt even when dt is zero.
    for (RopeMeshRenderer* renderer : renderers_)
        renderer->RebuildMesh();
}

}  // namespace engine
