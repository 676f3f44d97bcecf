#include "content/screens/UpgradesScreen.h"

#include "content/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/UpgradesController.h"
#include "game/meta/UpgradesView.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

constexpr float kCardWidth = 310;
constexpr float kCardHeight = 430;
constexpr float kCardGap = 24;
// The 170 beyond the card height holds the 40 below the cards and the title above them: the cards
// end at 40 + 430 = 470 of 600, and the title spans 490 to 580.
constexpr float kPanelHeight = kCardHeight + 170;

// Each section's own colour while it can be bought; the button's disabled look greys it.
constexpr engine::Color kDecorColor{0.62f, 0.28f, 0.78f, 1};
constexpr engine::Color kFurnitureColor{0.74f, 0.33f, 0.08f, 1};  // white reads on it
constexpr engine::Color kToolsColor{0.16f, 0.56f, 0.8f, 1};
constexpr engine::Color kOffTint{0.36f, 0.36f, 0.4f, 1};
// A price out of reach: a light alarm red that still reads on the dark pill.
constexpr engine::Color kShort{1.0f, 0.45f, 0.42f, 1};

// Plain pointers into the objects MakeCard has just created; the struct owns nothing and only
// carries them to the view's fields.
struct Card {
    engine::Button* button;
    engine::Image* back;
    engine::Image* icon;
    GameObject* adIcon;
    GameObject* moneyIcon;
    engine::Text* price;
    engine::Text* level;
};

// The card's root is both the button and its coloured back, and everything else hangs below it.
// `x` is the offset of the card's centre from the panel's centre.
Card MakeCard(GameObject& panel, const char* name, const char* caption, float x,
              engine::Color color, const engine::Sprite* back, const engine::Sprite* icon,
              const engine::Sprite* pill) {
    GameObject& go = Ui(panel, name, {0.5f, 0}, {kCardWidth, kCardHeight}, {x, 40}, {0.5f, 0});
    engine::Image& backImage = Paint(go, back, color, true);
    auto& button = go.AddComponent<engine::Button>();
    button.disabledColor = kOffTint;

    engine::Image& iconImage =
        Paint(Ui(go, "Icon", {0.5f, 1}, {130, 130}, {0, -28}, {0.5f, 1}), icon, kWhite);
    Label(Ui(go, "Caption", {0.5f, 1}, {kCardWidth, 60}, {0, -170}, {0.5f, 1}), caption, 42,
          kWhite);
    engine::Text& level = Label(Ui(go, "Level", {0.5f, 1}, {kCardWidth, 56}, {0, -232}, {0.5f, 1}),
                                "LV 1", 40, kWhite, engine::FontStyle::Normal);

    GameObject& pricePill =
        Ui(go, "PricePill", {0.5f, 0}, {kCardWidth - 40, 96}, {0, 22}, {0.5f, 0});
    Paint(pricePill, pill, {0.04f, 0.05f, 0.1f, 0.75f});
    // The coin and the video mark take the same place and size in the pill, so just one of them
    // should be active at a time.
    GameObject& money = Ui(pricePill, "MoneyIcon", {0, 0.5f}, {64, 64}, {18, 0}, {0, 0.5f});
    Paint(money, Builtin(panel, "coin"), kGold);
    // The video mark: a white play triangle on a green disc.
    GameObject& ad = Ui(pricePill, "AdIcon", {0, 0.5f}, {64, 64}, {18, 0}, {0, 0.5f});
    Paint(ad, Builtin(panel, "circle"), kGo);
    GameObject& play = Ui(ad, "Play", {0.5f, 0.5f}, {34, 34}, {3, 0});
    Paint(play, Builtin(panel, "triangle"), kWhite).transform().SetLocalEulerAngles({0, 0, -90});
    // A new card starts with the coin showing; both marks are returned so that the view can swap
    // them.
    ad.SetActive(false);
    engine::Text& price =
        Label(Ui(pricePill, "Price", {1, 0.5f}, {kCardWidth - 140, 96}, {-20, 0}, {1, 0.5f}), "0",
              48, kWhite, engine::FontStyle::Bold, engine::TextAnchor::MiddleRight);
    // The order has to follow Card's fields: back and icon, the two marks, and the two texts are
    // pairs of one type, so a swap would still compile.
    return {&button, &backImage, &iconImage, &ad, &money, &price, &level};
}

}  // namespace

void BuildUpgradesScreen(GameObject& ui, game::UpgradesController& controller) {
    const engine::Sprite* panelShape = Rounded(ui, "menu_panel", 48);
    const engine::Sprite* pill = Rounded(ui, "menu_pill", 50);

    GameObject& root = Stretch(ui, "UpgradesView");
    auto& view = root.AddComponent<game::UpgradesView>();
    // Only a frame: the garage stays in sight above the panel, and the camera flies in it.
    GameObject& bg = Stretch(root, "Bg");
    view.bg = &bg;

    view.decorBackOn = Rounded(ui, "upgrade_decor_on", 40);
    view.furnitureBackOn = Rounded(ui, "upgrade_furniture_on", 40);
    view.toolsBackOn = Rounded(ui, "upgrade_tools_on", 40);
    view.buttonBackOff = Rounded(ui, "upgrade_off", 40);
    view.decorIconOn = Builtin(ui, "star");
    view.furnitureIconOn = Builtin(ui, "plus");
    view.toolsIconOn = Builtin(ui, "wrench");
    // A section the balance does not reach keeps its own icon (the card greys): a lock would
    // say it is closed, when only its price is out of reach, and the price says so in red.
    view.decorIconOff = view.decorIconOn;
    view.furnitureIconOff = view.furnitureIconOn;
    view.toolsIconOff = view.toolsIconOn;
    view.priceColor = kWhite;
    view.shortColor = kShort;

    GameObject& panel = Ui(bg, "Panel", {0.5f, 0}, {1040, kPanelHeight}, {0, 30}, {0.5f, 0});
    Paint(panel, panelShape, kPanel, true);
    Label(Ui(panel, "Title", {0.5f, 1}, {700, 90}, {0, -20}, {0.5f, 1}), "GARAGE UPGRADES", 58,
          kWhite);

    const float step = kCardWidth + kCardGap;
    const Card decor = MakeCard(panel, "DecorBtn", "DECOR", -step, kDecorColor, view.decorBackOn,
                                view.decorIconOn, pill);
    const Card furniture = MakeCard(panel, "FurnitureBtn", "FURNITURE", 0, kFurnitureColor,
                                    view.furnitureBackOn, view.furnitureIconOn, pill);
    const Card tools = MakeCard(panel, "ToolsBtn", "TOOLS", step, kToolsColor, view.toolsBackOn,
                                view.toolsIconOn, pill);
    view.upgradeDecorButton = decor.button;
    view.decorImage = decor.back;
    view.decorIcon = decor.icon;
    view.decorAdIcon = decor.adIcon;
    view.decorMoneyIcon = decor.moneyIcon;
    view.decorPriceText = decor.price;
    view.decorLevelText = decor.level;
    view.upgradeFurnitureButton = furniture.button;
    view.furnitureImage = furniture.back;
    view.furnitureIcon = furniture.icon;
    view.furnitureAdIcon = furniture.adIcon;
    view.furnitureMoneyIcon = furniture.moneyIcon;
    view.furniturePriceText = furniture.price;
    view.furnitureLevelText = furniture.level;
    view.upgradeToolsButton = tools.button;
    view.toolsImage = tools.back;
    view.toolsIcon = tools.icon;
    view.toolsAdIcon = tools.adIcon;
    view.toolsMoneyIcon = tools.moneyIcon;
    view.toolsPriceText = tools.price;
    view.toolsLevelText = tools.level;

    // A round back button just above the panel's left corner.
    GameObject& back = Ui(bg, "BackBtn", {0, 0}, {150, 150}, {40, kPanelHeight + 60}, {0, 0});
    Paint(back, Builtin(ui, "circle"), kPanel, true);
    view.backBtn = &back.AddComponent<engine::Button>();
    view.backBtn->backKey = true;
    Paint(Ui(back, "Arrow", {0.5f, 0.5f}, {80, 80}), Builtin(ui, "arrow_left"), kWhite);

    view.garageRoof = ui.scene().Find("GarageRoof");

    // Hidden until the home screen's garage button opens it.
    bg.SetActive(false);
    controller.view = &view;
}

}  // namespace content
