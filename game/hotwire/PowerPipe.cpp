/*
 * Runs one piece of the pipe board: it finds the neighbours its joints touch, passes power along
 * them and turns a quarter when pressed. Touching pieces are noted in adjPipes, and powerSource
 * points back to the piece that gave the power. A turn first cuts the power and the contacts, then
 * rotates, then looks for neighbours again through CheckForPower. Power reaching an end piece is
 * published as EndPipeConnected.
 */
#include "game/hotwire/PowerPipe.h"

#include <algorithm>
#include <array>

#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/Tween.h"
#include "game/core/Vibrations.h"

namespace game {

namespace math = engine::math;

void PowerPipe::Awake() {
    colliders.clear();
    gameObject().GetComponentsInChildren(colliders, true);
    adjPipes.clear();
    // Room for every joint to meet a neighbour from both sides, so the checks do not allocate.
    adjPipes.reserve(colliders.size() * 4 + 4);
    Show(off_Mat);
    // A starting piece is its own source and wins over isEndPipe when both are set. It returns
    // before rotations is filled, as an end piece does below.
    if (isStartingPipe) {
        isPowered = true;
        isEndPipe = false;
        powerSource = this;
        Show(on_Mat);
        return;
    }
    if (isEndPipe)
        return;
    const engine::Quaternion base = transform().localRotation();
    rotations.clear();
    // Five poses for four directions: the last is a full circle and looks like the first, so Turn
    // can read rotIndex + 1 from index 3 as well.
    for (int i = 0; i <= 4; ++i)
        rotations.push_back(base * math::AngleAxis(90.0f * static_cast<float>(i), {0, 1, 0}));
    rotIndex = engine().random.Range(0, 4);
    transform().SetLocalRotation(rotations[static_cast<std::size_t>(rotIndex)]);
}

void PowerPipe::Start() {
    StartCoroutine(StartPiece(), "PowerPipe.Start");
}

// Presses are subscribed to after the delay and the first contact check, so a press before that
// does nothing.
engine::Task PowerPipe::StartPiece() {
    co_await engine::WaitSeconds(kStartDelay);
    CheckForPower();
    if (!Turnable())
        co_return;
    using E = GameEvents;
    E::Subscribe<E::InteractablePressed>(*this, &PowerPipe::OnInteractablePressed);
    E::Subscribe<E::PipesConnected>(*this,
                                    [this](const E::PipesConnected&) { puzzleComplete = true; });
}

void PowerPipe::OnDestroy() {
    // A piece that stays must never reach one that is gone. Its own list may have lost a
    // mention that the other still holds, so every piece of the board is asked.
    engine::Transform* board = transform().parent();
    if (!board)
        return;
    std::vector<PowerPipe*> pieces;
    board->gameObject().GetComponentsInChildren(pieces, true);
    for (PowerPipe* other : pieces) {
        if (other == this)
            continue;
        other->adjPipes.erase(std::remove(other->adjPipes.begin(), other->adjPipes.end(), this),
                              other->adjPipes.end());
        // The other piece keeps isPowered; just the pointer to this one goes.
        if (other->powerSource == this)
            other->powerSource = nullptr;
    }
    adjPipes.clear();
}

void PowerPipe::OnInteractablePressed(const GameEvents::InteractablePressed& msg) {
    // Every listening piece hears every press, so each picks out its own. A press during a turn is
    // dropped, not queued.
    if (msg.objPressed.get() != &gameObject() || isTurning || puzzleComplete)
        return;
    StartCoroutine(Turn(), "PowerPipe.Turn");
}

// Reads rotations, which Awake fills just for pieces that are neither start nor end.
engine::Task PowerPipe::Turn() {
    Vibrations::LightVibration(engine());
    // Must come before the contacts are cleared, since PowerOff walks adjPipes to darken the
    // pieces beyond.
    PowerOff();
    PlayClip(0);
    for (std::size_t i = 0; i < adjPipes.size(); ++i) {
        PowerPipe* other = adjPipes[i];
        if (other->isPowered && other->powerSource == this)
            other->PowerOff();
        // Every mention goes: a turning piece touches nothing, and a mention left behind would
        // let power jump to it from a piece it no longer meets.
        other->adjPipes.erase(std::remove(other->adjPipes.begin(), other->adjPipes.end(), this),
                              other->adjPipes.end());
    }
    adjPipes.clear();
    isTurning = true;
    // Index 4 is the same pose as 0. A piece at 3 turns from 270 to 360 degrees and ends at 4; its
    // next turn starts at 0 and goes to 90.
    if (rotIndex >= 4)
        rotIndex = 0;
    const engine::Quaternion from = rotations[static_cast<std::size_t>(rotIndex)];
    const engine::Quaternion to = rotations[static_cast<std::size_t>(rotIndex + 1)];
    co_await engine::Tween(engine().time, kTurnTime,
                           [&](float elapsed) {
                               // The cap stops a last step longer than the remaining time from
                               // turning the piece past the quarter.
                               transform().SetLocalRotation(
                                   math::Slerp(from, to, std::min(1.0f, elapsed / kTurnTime)));
                           },
                           {engine::TweenShape::Order::WaitThenAdd});
    isTurning = false;
    ++rotIndex;
    // Contacts are sought only now that the joints rest in their new pose.
    CheckForPower();
}

// Queries a small sphere at each active joint and notes each contact on both pieces. As every
// piece runs its own check, a neighbour can be listed more than once.
void PowerPipe::CheckForPower() {
    // The joints were just moved by code: the query must see where they stand now.
    engine().physics.SyncTransforms();
    std::array<engine::Collider*, kMaxJointContacts> found{};
    for (engine::SphereCollider* joint : colliders) {
        if (!joint || !joint->enabled() || !joint->gameObject().activeInHierarchy())
            continue;
        const int count =
            engine().physics.OverlapSphere(joint->bounds().center(), kJointRadius, found);
        for (int i = 0; i < count; ++i) {
            auto* sphere =
                dynamic_cast<engine::SphereCollider*>(found[static_cast<std::size_t>(i)]);
            if (!sphere)
                continue;
            PowerPipe* other = sphere->gameObject().GetComponentInParent<PowerPipe>();
            // The query also finds the joint it is centred on, so hits on this piece are skipped.
            if (!other || other == this)
                continue;
            adjPipes.push_back(other);
            other->adjPipes.push_back(this);
            // Power flows either way. If this piece lights up here, PowerOn reaches the neighbours
            // noted so far, and those met later in the loop are lit by the other branch.
            if (other->isPowered)
                PowerOn(other);
            else if (isPowered)
                other->PowerOn(this);
        }
    }
}

// Spreads depth first: with start S touching A and A touching B, A is lit from S and then lights
// B, so following powerSource leads back to S.
void PowerPipe::PowerOn(PowerPipe* from) {
    if (isStartingPipe || isPowered)
        return;
    Show(on_Mat);
    powerSource = from;
    // Set before the neighbours are visited, so that pieces joined in a ring do not call each
    // other forever.
    isPowered = true;
    if (isEndPipe) {
        PlayClip(1);
        StartCoroutine(PlayConnectedLater(), "PowerPipe.Connected");
        // PowerOff does not darken an end piece, so once lit it does not get here again.
        GameEvents::Publish(GameEvents::EndPipeConnected{});
        return;
    }
    PlayClip(1);
    for (std::size_t i = 0; i < adjPipes.size(); ++i) {
        PowerPipe* other = adjPipes[i];
        if (other != powerSource && !other->isPowered)
            other->PowerOn(this);
    }
}

void PowerPipe::PowerOff() {
    if (isStartingPipe || isEndPipe || !isPowered)
        return;
    // Cleared before the walk for the same reason as in PowerOn: a ring of pieces must come to an
    // end.
    isPowered = false;
    for (std::size_t i = 0; i < adjPipes.size(); ++i) {
        // The source is left out, so darkness spreads away from the start and not back towards it.
        if (adjPipes[i] != powerSource)
            adjPipes[i]->PowerOff();
    }
    // Needs powerSource before it is cleared. Just one mention goes, so a source listed twice
    // stays listed once.
    RemoveOne(adjPipes, powerSource);
    powerSource = nullptr;
    Show(off_Mat);
}

engine::Task PowerPipe::PlayConnectedLater() {
    // Keeps this sound behind the clip that PowerOn has just started.
    co_await engine::WaitSeconds(kConnectedSoundDelay);
    if (audioSource)
        audioSource->Play();
}

void PowerPipe::Show(const std::shared_ptr<engine::Material>& material) {
    if (pipeMesh && material)
        pipeMesh->SetSharedMaterial(material);
}

// Index 0 is played for a turn and 1 for power arriving; a missing clip or source means silence.
void PowerPipe::PlayClip(std::size_t index) {
    if (audioSource && index < clips.size() && clips[index])
        audioSource->PlayOneShot(clips[index]);
}

void PowerPipe::RemoveOne(std::vector<PowerPipe*>& list, const PowerPipe* piece) {
    const auto it = std::find(list.begin(), list.end(), piece);
    if (it != list.end())
        list.erase(it);
}

}  // namespace game
