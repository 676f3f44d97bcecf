/*
 * Drives the ignition panel from the ring hack's events. Settings stores the number of rounds,
 * whitens the button and plate and shows the lamps; each levelAccessed colours the next lamp;
 * Complete moves the button in and then publishes IgnitionStepComplete. Start has to subscribe
 * before the hack publishes Settings, or the lamps stay as authored and buttonMesh stays empty.
 */
#include "game/puzzles/IgnitionHack.h"

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tasks/Tween.h"

namespace game {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};

// The second slot is the one that lights up; a renderer without one is left alone.
engine::Material* SecondMaterial(engine::MeshRenderer* renderer) {
    if (!renderer)
        return nullptr;
    const auto& slots = renderer->materials();
    return slots.size() > 1 ? slots[1].get() : nullptr;
}

void SetSecondColor(engine::MeshRenderer* renderer, engine::Color color) {
    if (engine::Material* m = SecondMaterial(renderer))
        m->color = color;
}

}  // namespace

void IgnitionHack::Start() {
    using E = GameEvents;
    E::Subscribe<E::RingHackEvents::Settings>(*this, &IgnitionHack::OnSettings);
}

void IgnitionHack::Init(Difficulty /*ringDifficulty*/) {
    using E = GameEvents;
    E::Subscribe<E::RingHackEvents::Complete>(*this, &IgnitionHack::OnComplete);
    E::Subscribe<E::RingHackEvents::levelAccessed>(*this, &IgnitionHack::OnLevelAccessed);
}

void IgnitionHack::OnSettings(const GameEvents::RingHackEvents::Settings& msg) {
    totalRounds = msg.levelCount;
    buttonMesh =
        engineButton ? engineButton->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    // The authored colour has to be read before the next step paints the button white, because
    // PressButton puts it back at the end. Without a second material pressedColor keeps its
    // default.
    if (engine::Material* m = SecondMaterial(buttonMesh.get()))
        pressedColor = m->color;
    SetSecondColor(buttonMesh.get(), kWhite);
    SetSecondColor(plate.get(), kWhite);
    // Bounded by both counts: 3 rounds with 2 lamps authored show 2.
    for (int i = 0; i < totalRounds && i < static_cast<int>(lights.size()); ++i) {
        if (lights[static_cast<std::size_t>(i)])
            lights[static_cast<std::size_t>(i)]->gameObject().SetActive(true);
    }
}

void IgnitionHack::OnLevelAccessed() {
    // A hack of n rings lights n - 1 lamps here; the button press stands for the last ring.
    if (currIndx < static_cast<int>(lights.size())) {
        if (engine::MeshRenderer* lamp = lights[static_cast<std::size_t>(currIndx)].get())
            lamp->material().color = successColor;
    }
    // Advances even when the lamp is unset or the list has run out, so later rings still match
    // their own lamps.
    ++currIndx;
}

void IgnitionHack::OnComplete() {
    StartCoroutine(PressButton(), "IgnitionHack.PressButton");
}

engine::Task IgnitionHack::PressButton() {
    // With either transform unset the move is skipped and the step completes at once.
    if (engineButton && engineButtonFinalPos) {
        const engine::Vector3 start = engineButton->position();
        const engine::Vector3 end = engineButtonFinalPos->position();
        // Each frame shows the time before it; the last one is at or past the press time.
        const bool pressed = co_await engine::Tween(
            engine().time, kPressTime,
            [&](float elapsed) {
                // The button can go away while the tween is waiting between frames. Returning
                // false ends the move, and the coroutine then stops without publishing the
                // completion.
                if (!engineButton)
                    return false;
                engineButton->SetPosition(engine::math::Lerp(start, end, elapsed / kPressTime));
                return true;
            },
            {engine::TweenShape::Order::StepThenAdd, engine::TweenShape::Bound::UpTo});
        if (!pressed)
            co_return;
    }
    SetSecondColor(buttonMesh.get(), pressedColor);
    SetSecondColor(plate.get(), pressedColor);
    GameEvents::Publish(GameEvents::IgnitionStepComplete{});
}

}  // namespace game
