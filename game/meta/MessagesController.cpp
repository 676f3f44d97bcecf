#include "game/meta/MessagesController.h"

#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/core/GameEvents.h"
#include "game/meta/MessagesView.h"

namespace game {

void MessagesController::Start() {
    GameEvents::Subscribe<GameEvents::ShowMessage>(*this, &MessagesController::OnShowMessage);
}

void MessagesController::OnShowMessage() {
    if (!view || view->messages.empty())
        return;
    engine::Random& random = engine().random;
    engine::Transform* spot = random.Range(0, 2) == 1 ? view->point.get() : view->point2.get();
    const int pick = random.Range(0, static_cast<int>(view->messages.size()));
    const engine::Template* tmpl = view->messages[static_cast<std::size_t>(pick)];
    if (!spot || !tmpl)
        return;
    engine::GameObject& message = scene().Instantiate(*tmpl, spot);
    message.transform().SetLocalPosition({0, 0, 0});
    message.transform().SetLocalRotation(engine::math::Identity());
    StartCoroutine(DestroyAfter(&message, kMessageSeconds), "Messages.Destroy");
}

engine::Task MessagesController::DestroyAfter(engine::Handle<engine::GameObject> message,
                                              float seconds) {
    co_await engine::WaitSeconds(seconds);
    if (message)
        engine().scenes.Destroy(*message);
}

}  // namespace game
