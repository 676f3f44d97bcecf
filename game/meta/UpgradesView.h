#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

// The garage upgrade menu's controls: per section (decor, furniture, tools) a button with its
// background, icon, video and money icons, price and level; the on and off sprites; the back
// button and the garage roof the menu hides.
class UpgradesView : public engine::Component {
public:
    engine::Handle<engine::GameObject> bg;
    engine::Handle<engine::Button> backBtn;

    engine::Handle<engine::Image> decorImage;
    engine::Handle<engine::Image> furnitureImage;
    engine::Handle<engine::Image> toolsImage;
    engine::Handle<engine::Image> decorIcon;
    engine::Handle<engine::Image> furnitureIcon;
    engine::Handle<engine::Image> toolsIcon;
    engine::Handle<engine::GameObject> decorAdIcon;
    engine::Handle<engine::GameObject> furnitureAdIcon;
    engine::Handle<engine::GameObject> toolsAdIcon;
    engine::Handle<engine::GameObject> decorMoneyIcon;
    engine::Handle<engine::GameObject> furnitureMoneyIcon;
    engine::Handle<engine::GameObject> toolsMoneyIcon;
    engine::Handle<engine::Button> upgradeDecorButton;
    engine::Handle<engine::Button> upgradeFurnitureButton;
    engine::Handle<engine::Button> upgradeToolsButton;
    engine::Handle<engine::Text> decorPriceText;
    engine::Handle<engine::Text> furniturePriceText;
    engine::Handle<engine::Text> toolsPriceText;
    engine::Handle<engine::Text> decorLevelText;
    engine::Handle<engine::Text> furnitureLevelText;
    engine::Handle<engine::Text> toolsLevelText;

    const engine::Sprite* decorBackOn = nullptr;
    const engine::Sprite* furnitureBackOn = nullptr;
    const engine::Sprite* toolsBackOn = nullptr;
    const engine::Sprite* buttonBackOff = nullptr;
    const engine::Sprite* decorIconOn = nullptr;
    const engine::Sprite* furnitureIconOn = nullptr;
    const engine::Sprite* toolsIconOn = nullptr;
    const engine::Sprite* decorIconOff = nullptr;
    const engine::Sprite* furnitureIconOff = nullptr;
    const engine::Sprite* toolsIconOff = nullptr;

    engine::Handle<engine::GameObject> garageRoof;

    // A price the balance does not reach is written in `shortColor`: the card says what it
    // lacks on the price itself.
    engine::Color priceColor{1, 1, 1, 1};
    engine::Color shortColor{1, 1, 1, 1};

    void Show();
    void ShowPriceShort(const engine::Handle<engine::Text>& price, bool shortOfCash) const;
    void Hide();
    bool IsShown() const;
};

}  // namespace game
