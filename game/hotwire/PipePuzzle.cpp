#include "game/hotwire/PipePuzzle.h"

#include <vector>

#include "engine/platform/Engine.h"
#include "engine/render/SpawnEffect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/Vibrations.h"
#include "game/hotwire/PipePuzzleConfig.h"
#include "game/hotwire/PowerPipe.h"

namespace game {

void PipePuzzle::Start() {
    using E = GameEvents;
    E::Subscribe<E::SetPipeDifficulty>(
        *this, [this](const E::SetPipeDifficulty& msg) { Initialize(msg.pipeDiff); });
    E::Subscribe<E::EndPipeConnected>(*this, &PipePuzzle::OnEndPipeConnected);
    E::Subscribe<E::Reset>(*this, &PipePuzzle::OnReset);
}

void PipePuzzle::Initialize(Difficulty pipeDiff) {
    difficulty = pipeDiff;
    if (!config) {
        engine().log.Error(name() + ": no pipe layouts");
        return;
    }
    const std::vector<const engine::Template*>& layouts = config->LayoutsFor(pipeDiff);
    if (layouts.empty() || !layouts.front()) {
        engine().log.Error(name() + ": no pipe layout for difficulty " +
                           std::to_string(static_cast<int>(pipeDiff)));
        return;
    }
    if (layout)
        engine().scenes.Destroy(*layout);
    solved = false;
    const int pick = engine().random.Range(0, static_cast<int>(layouts.size()));
    const engine::Template* chosen = layouts[static_cast<std::size_t>(pick)];
    if (!chosen)
        chosen = layouts.front();
    engine::GameObject& board = scene().Instantiate(*chosen, &transform());
    board.transform().SetLocalPosition({0, 0, 0});
    board.transform().SetLocalScale({1, 1, 1});
    board.transform().SetLocalEulerAngles({-180, 180, 0});
    layout = &board;
    GameEvents::Publish(GameEvents::OBEvents::OnBoardingTrigger{OnBoardingType::PipePuzzle});
}

void PipePuzzle::OnEndPipeConnected() {
    // The end pipe of a board laid out earlier and since replaced is not this board's.
    if (solved)
        return;
    solved = true;
    if (completeVFX)
        engine::SpawnEffect(scene(), *completeVFX, transform().position(), transform().rotation());
    Vibrations::HeavyVibration(engine());
    // Every piece stops turning, also one that was not listening yet.
    if (layout) {
        std::vector<PowerPipe*> pieces;
        layout->GetComponentsInChildren(pieces, true);
        for (PowerPipe* piece : pieces)
            piece->puzzleComplete = true;
    }
    GameEvents::Publish(GameEvents::PipesConnected{&gameObject()});
}

void PipePuzzle::OnReset() {
    // A connected board can never connect again: after a wrong answer it would leave the box
    // unsolvable. It is laid out afresh instead, once the answer that reset it is done with.
    if (!solved || !layout)
        return;
    StopCoroutine(relayRoutine_);
    relayRoutine_ = StartCoroutine(LayOutAgain(), "PipePuzzle.LayOutAgain");
}

engine::Task PipePuzzle::LayOutAgain() {
    co_await engine::NextFrame{};
    Initialize(difficulty);
}

}  // namespace game
