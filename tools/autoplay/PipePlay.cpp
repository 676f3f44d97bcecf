#include "tools/autoplay/PipePlay.h"

#include <functional>

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "game/hotwire/PipePuzzle.h"
#include "game/hotwire/PowerPipe.h"
#include "tools/autoplay/Finger.h"
#include "tools/autoplay/PhaseKit.h"

namespace tools {

namespace math = engine::math;
using engine::Vector3;

namespace {

// Joints this close touch: each is a sphere of a few millimetres.
constexpr float kTouching = 0.004f;

struct PieceTurns {
    game::PowerPipe* pipe;
    // Where each joint stands after k more quarter turns, for k 0 to 3 (one list for pieces
    // that never turn).
    std::vector<std::vector<Vector3>> joints;
};

}  // namespace

std::vector<PipePlay::Turns> PipePlay::Solve(const engine::GameObject& layout) {
    std::vector<game::PowerPipe*> pipes;
    layout.GetComponentsInChildren(pipes, true);
    std::vector<PieceTurns> pieces;
    int start = -1, end = -1;
    for (game::PowerPipe* pipe : pipes) {
        PieceTurns p{pipe, {}};
        const Vector3 centre = pipe->transform().position();
        const Vector3 up = pipe->transform().up();
        const int turns = pipe->Turnable() ? 4 : 1;
        for (int k = 0; k < turns; ++k) {
            const auto spin = math::AngleAxis(90.0f * static_cast<float>(k), up);
            std::vector<Vector3> at;
            for (const engine::SphereCollider* joint : pipe->colliders)
                at.push_back(centre + spin * (joint->bounds().center() - centre));
            p.joints.push_back(std::move(at));
        }
        if (pipe->isStartingPipe)
            start = static_cast<int>(pieces.size());
        if (pipe->isEndPipe)
            end = static_cast<int>(pieces.size());
        pieces.push_back(std::move(p));
    }
    if (start < 0 || end < 0)
        return {};

    // A chain from the source: each piece entered through one joint and left through another.
    std::vector<int> chosen(pieces.size(), -1);
    std::vector<int> order;
    const std::function<bool(int, Vector3)> reach = [&](int from, Vector3 out) -> bool {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (static_cast<int>(i) == from || chosen[i] >= 0)
                continue;
            PieceTurns& p = pieces[i];
            for (std::size_t k = 0; k < p.joints.size(); ++k) {
                const std::vector<Vector3>& at = p.joints[k];
                std::size_t entry = at.size();
                for (std::size_t j = 0; j < at.size(); ++j) {
                    if (math::Magnitude(at[j] - out) < kTouching)
                        entry = j;
                }
                if (entry == at.size())
                    continue;
                if (static_cast<int>(i) == end)
                    return true;
                if (!p.pipe->Turnable())
                    continue;
                chosen[i] = static_cast<int>(k);
                order.push_back(static_cast<int>(i));
                for (std::size_t j = 0; j < at.size(); ++j) {
                    if (j != entry && reach(static_cast<int>(i), at[j]))
                        return true;
                }
                order.pop_back();
                chosen[i] = -1;
            }
        }
        return false;
    };
    chosen[static_cast<std::size_t>(start)] = 0;
    bool found = false;
    for (const Vector3& out : pieces[static_cast<std::size_t>(start)].joints[0]) {
        if (reach(start, out)) {
            found = true;
            break;
        }
    }
    std::vector<Turns> plan;
    if (!found)
        return plan;
    for (int i : order)
        plan.push_back(
            {pieces[static_cast<std::size_t>(i)].pipe, chosen[static_cast<std::size_t>(i)]});
    return plan;
}

PipePlay::PipePlay(engine::Handle<game::PipePuzzle> puzzle, Pacer& pacer)
    : puzzle_(std::move(puzzle)), pacer_(&pacer) {}

bool PipePlay::Play(Finger& finger) {
    game::PipePuzzle* puzzle = puzzle_.get();
    if (!puzzle || !puzzle->layout)
        return false;
    if (puzzle->solved)
        return true;
    if (BetweenTaps(finger, wait_))
        return false;
    pieces_.clear();
    puzzle->layout->GetComponentsInChildren(pieces_, true);
    for (const game::PowerPipe* pipe : pieces_) {
        // Every piece checks its joints a moment after it is laid out, and after each turn.
        if (pipe->isTurning || (pipe->Turnable() && pipe->rotations.empty()))
            return false;
    }
    if (solvedFor_ != puzzle->layout) {
        solvedFor_ = puzzle->layout;
        plan_ = Solve(*puzzle->layout);
        next_ = 0;
        idling_ = false;
        // A piece listens for taps only once it has checked its joints, just after it is laid.
        wait_.Start(kSettleTime);
        return false;
    }
    while (next_ < plan_.size() && plan_[next_].count <= 0)
        ++next_;
    if (next_ >= plan_.size()) {
        // The chain stands but the power has not got through: turn its pieces a full round
        // each, so that every joint is checked again.
        if (!idling_) {
            idling_ = true;
            idle_.Start(kSettleTime * 2);
        }
        if (idle_.Running(finger))
            return false;
        idling_ = false;
        for (Turns& t : plan_)
            t.count = 4;
        next_ = 0;
        return false;
    }
    Turns& turn = plan_[next_];
    const auto* collider = turn.piece->gameObject().GetComponent<engine::Collider>();
    if (!collider)
        return false;
    // The middle of its top: from the close view a neighbour in front can hide its middle.
    const engine::Bounds b = collider->bounds();
    const auto at = finger.ToScreen({b.center().x, b.max.y - 0.001f, b.center().z});
    if (!at || !finger.OnScreen(*at))
        return false;
    finger.Press(*at);
    wait_.Start(pacer_->TapGap(kTapGap));
    if (--turn.count <= 0)
        ++next_;
    return false;
}

}  // namespace tools
