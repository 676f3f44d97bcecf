/*
 * Spawns a random praise object on a ShowMessage event and takes down those still up when GameOver
 * reports the result. OnShowMessage places the object, records it in live_ and starts a timer that
 * destroys it. OnAttemptOver walks the same list, destroying at once on a loss and fading on a
 * win. The coroutines destroy objects without touching live_, so Prune has to run before the list
 * is dereferenced.
 */
#include "game/meta/MessagesController.h"

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/meta/MessagesView.h"

namespace game {

void MessagesController::Start() {
    GameEvents::Subscribe<GameEvents::ShowMessage>(*this, &MessagesController::OnShowMessage);
    GameEvents::Subscribe<GameEvents::GameOver>(
        *this, [this](const GameEvents::GameOver& msg) { OnAttemptOver(msg.win); });
}

// A handle tests false once its object is gone, which is how entries ended by a timer or a fade
// drop out.
void MessagesController::Prune() {
    std::erase_if(live_, [](const engine::Handle<engine::GameObject>& m) { return !m; });
}

void MessagesController::OnShowMessage() {
    // A stage finishing after the result (a success sequence still playing out) praises nothing.
    if (GameEvents::AttemptOver() || !view || view->messages.empty())
        return;
    engine::Random& random = engine().random;
    engine::Transform* spot = random.Range(0, 2) == 1 ? view->point.get() : view->point2.get();
    // The pick indexes the list directly: with three messages it has to be 0, 1 or 2.
    const int pick = random.Range(0, static_cast<int>(view->messages.size()));
    const engine::Template* tmpl = view->messages[static_cast<std::size_t>(pick)];
    if (!spot || !tmpl)
        return;
    engine::GameObject& message = scene().Instantiate(*tmpl, spot);
    message.transform().SetLocalPosition({0, 0, 0});
    message.transform().SetLocalRotation(engine::math::Identity());
    Prune();
    live_.push_back(&message);
    StartCoroutine(DestroyAfter(&message, kMessageSeconds), "Messages.Destroy");
}

void MessagesController::OnAttemptOver(bool win) {
    Prune();
    // The loop leaves live_ unchanged while iterating. A loss clears it afterwards; after a win
    // the fading entries stay until a later Prune.
    for (const engine::Handle<engine::GameObject>& message : live_) {
        if (!win) {
            engine().scenes.Destroy(*message);
            continue;
        }
        // Fading, it no longer catches a touch meant for what shows next.
        auto* group = message->GetComponent<engine::CanvasGroup>();
        if (!group)
            group = &message->AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = false;
        StartCoroutine(FadeOut(message), "Messages.Leave");
    }
    if (!win)
        live_.clear();
}

// The handle is taken by value because the coroutine outlives the caller's loop. With 0.2 s in
// total, alpha is 0.75 at t = 0.05. The DestroyAfter timer still runs meanwhile, so the handle is
// tested again after each wait.
engine::Task MessagesController::FadeOut(engine::Handle<engine::GameObject> message) {
    // Unscaled: a result that stops time still clears the praise.
    for (float t = 0; message && t < kLeaveSeconds; t += engine().time.unscaledDeltaTime()) {
        if (auto* group = message->GetComponent<engine::CanvasGroup>())
            group->alpha = 1 - t / kLeaveSeconds;
        co_await engine::NextFrame{};
    }
    if (message)
        engine().scenes.Destroy(*message);
}

engine::Task MessagesController::DestroyAfter(engine::Handle<engine::GameObject> message,
                                              float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (message)
        engine().scenes.Destroy(*message);
}

}  // namespace game
