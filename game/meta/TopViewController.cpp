#include "game/meta/TopViewController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

namespace game {

void TopViewController::Awake() {
    GameEvents::Receive<GameEvents::ShowTopView>()->Subscribe(this,
                                                              &TopViewController::OnShowTopView);
    GameEvents::Receive<GameEvents::HideTopView>()->Subscribe(this,
                                                              &TopViewController::OnHideTopView);
}

void TopViewController::Init(const std::string& currCash) {
    if (engine::Text* label = cashTxt.get())
        label->text = currCash;
}

void TopViewController::OnShowTopView() {
    if (engine::GameObject* bar = view.get())
        bar->SetActive(true);
}

void TopViewController::OnHideTopView() {
    if (engine::GameObject* bar = view.get())
        bar->SetActive(false);
}

}  // namespace game
