/*
 * Builds the day card: a title, a road between two numbered discs, and a row of mission pips along
 * it. The pip count is fixed here from the longest day in the patterns, and spacing and size
 * follow from it. The view receives the texts, pip images and both pip sprites, and the controller
 * receives the view and the patterns, which have to outlive its use of them.
 */
#include "content/screens/DaySystemScreen.h"

#include <algorithm>
#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UISystem.h"
#include "game/meta/DayPatternConfig.h"
#include "game/meta/DaySystemController.h"
#include "game/meta/DaySystemView.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

// Just above the home's dock of buttons.
constexpr float kCardY = 630;
constexpr float kCardWidth = 960;
constexpr float kCardHeight = 230;
constexpr float kBadge = 120;  // the day number discs at the ends of the road
constexpr float kRoadY = 70;   // centre of the road over the card's bottom
// This comes to 960 - 320 - 60 = 580, which leaves 30 units clear between each disc and the pip
// row.
constexpr float kRoadLength = kCardWidth - 2 * (40 + kBadge) - 60;
constexpr float kMaxPip = 72;

// The flag picks which of the view's two number fields this disc fills, so the card needs one call
// with each value.
GameObject& DayBadge(GameObject& card, const char* name, float x, engine::Color fill,
                     engine::Color ink, game::DaySystemView& view, bool current) {
    GameObject& badge = Ui(card, name, {0.5f, 0}, {kBadge, kBadge}, {x, kRoadY});
    Paint(badge, Builtin(card, "circle"), fill);
    engine::Text& number = Label(Stretch(badge, "Number", 6), "", 60, ink);
    number.bestFit = true;
    (current ? view.currentDayText : view.nextDayText) = &number;
    return badge;
}

}  // namespace

void BuildDaySystemScreen(GameObject& home, game::DaySystemController& controller,
                          const game::DayPatternConfig& patterns) {
    const engine::Sprite* panel = Rounded(home, "day_card", 40);
    const engine::Sprite* pill = Rounded(home, "day_road", 12);
    engine::Sprite hollow{"day_pip_open", engine::SpriteShape::Ring};
    hollow.innerRatio = 0.62f;
    const engine::Sprite* open = &home.scene().engine().ui.sprites.Add(hollow);

    GameObject& root =
        Ui(home, "DaySystemView", {0.5f, 0}, {kCardWidth, kCardHeight}, {0, kCardY}, {0.5f, 0});
    auto& view = root.AddComponent<game::DaySystemView>();
    Paint(root, panel, kPanel);
    view.currentDayTitle =
        &Label(Ui(root, "Title", {0.5f, 1}, {600, 70}, {0, -18}, {0.5f, 1}), "", 56, kWhite);

    // The road from today to tomorrow, with a pip per mission of the day on it.
    const float badgeX = kCardWidth / 2 - 40 - kBadge / 2;
    // The road runs between the disc centres, 380 to either side, so its ends lie under the discs.
    Paint(Ui(root, "Road", {0.5f, 0}, {2 * badgeX, 14}, {0, kRoadY}), pill, kOff);
    DayBadge(root, "CurrentDay", -badgeX, kGold, kPanel, view, true);
    DayBadge(root, "NextDay", badgeX, kTile, kMuted, view, false);

    // At least one pip is made, which also keeps the division below from dividing by zero.
    const int count = std::max(1, patterns.MostMissionsPerDay());
    view.pipSpacing = kRoadLength / static_cast<float>(count);
    // Up to six missions the cap of 72 applies; with ten, the spacing is 58 and a pip is 46.4, so
    // neighbours never touch.
    const float pip = std::min(kMaxPip, view.pipSpacing * 0.8f);
    GameObject& row = Ui(root, "Pips", {0.5f, 0}, {kRoadLength, pip}, {0, kRoadY});
    view.pipCompleteSprite = Builtin(home, "circle");
    view.pipIncompleteSprite = open;
    for (int i = 0; i < count; ++i) {
        const std::string name = "Pip" + std::to_string(i);
        // Offsets are centred on the row: three pips land at about -193, 0 and 193.
        GameObject& go = Ui(
            row, name.c_str(), {0.5f, 0.5f}, {pip, pip},
            {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * view.pipSpacing, 0});
        // Pips are stored from left to right, and each starts with the open sprite.
        view.dayPips.push_back(&Paint(go, open, kGold));
    }

    controller.view = &view;
    controller.dayPatternConfig = &patterns;
}

}  // namespace content
