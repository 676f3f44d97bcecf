#include "content/screens/MessagesScreen.h"

#include <array>

#include "content/screens/ScreenKit.h"
#include "engine/platform/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/MessagesController.h"
#include "game/meta/MessagesView.h"

namespace content {

namespace {

using engine::GameObject;
using namespace screenkit;

struct Praise {
    const char* templateName;
    const char* text;
    engine::Color color;
};

constexpr std::array<Praise, 5> kPraises{{
    {"PraiseNice", "NICE!", kGold},
    {"PraiseSmooth", "SMOOTH!", kGoBright},
    {"PraiseGreat", "GREAT!", kGold},
    {"PraiseSlick", "SLICK!", {0.45f, 0.75f, 1, 1}},
    {"PraisePro", "LIKE A PRO!", kGoBright},
}};

// A tilted word on a dark pill rimmed in the word's colour: the rim keeps the pill's outline
// readable against the night sky, which is nearly as dark as the pill.
void BuildPraise(GameObject& root, const Praise& praise) {
    auto& rt = root.AddComponent<engine::RectTransform>();
    rt.sizeDelta = {560, 150};
    GameObject& rim = Stretch(root, "Rim");
    Paint(rim, Rounded(root, "praise_rim", 75), praise.color);
    GameObject& pill = Stretch(rim, "Pill", 7);
    Paint(pill, Rounded(root, "praise_pill", 68), {0.04f, 0.05f, 0.11f, 0.92f});
    // One line always: a long word shrinks to fit rather than wrapping out of the pill.
    engine::Text& word = Label(Stretch(root, "Word", 14), praise.text, 88, praise.color);
    word.wrap = false;
    word.bestFit = true;
    word.minFontSize = 40;
}

const engine::Template& PraiseTemplate(engine::TemplateRegistry& templates, const Praise& praise) {
    if (const engine::Template* known = templates.Find(praise.templateName))
        return *known;
    return templates.Add(praise.templateName,
                         [&praise](GameObject& root) { BuildPraise(root, praise); });
}

engine::Transform& Spot(GameObject& parent, const char* name, engine::Vector2 position,
                        float tilt) {
    GameObject& go = Ui(parent, name, {0.5f, 0.5f}, {10, 10}, position);
    go.transform().SetLocalEulerAngles({0, 0, tilt});
    return go.transform();
}

}  // namespace

void BuildMessagesScreen(GameObject& ui, game::MessagesController& controller) {
    GameObject& root = Stretch(ui, "Messages");
    auto& view = root.AddComponent<game::MessagesView>();
    // Below the work, to either side, above the timeline: the countdown, the falling penalty
    // numbers and the engine-started banner keep the upper half, so a word never lands on them.
    view.point = &Spot(root, "Point", {-180, -350}, 8);
    view.point2 = &Spot(root, "Point2", {180, -410}, -8);
    engine::TemplateRegistry& templates = ui.scene().engine().templates;
    for (const Praise& praise : kPraises)
        view.messages.push_back(&PraiseTemplate(templates, praise));
    controller.view = &view;
}

}  // namespace content
