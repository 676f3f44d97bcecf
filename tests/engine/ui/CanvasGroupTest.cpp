/*
 * Checks how nested canvas groups combine and how the result affects touches, clicks and tint. The
 * shared scene puts a button inside two nested groups, over a second button at the same spot, so a
 * single tap tells by the two click counters whether the overlay took it, let it through or
 * swallowed it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

struct CanvasGroupTest : UiFixture {
    Canvas* canvas = nullptr;
    Button* beneath = nullptr;  // a button under the overlay, on the same spot
    CanvasGroup* outer = nullptr;
    CanvasGroup* inner = nullptr;
    Button* button = nullptr;  // the overlay's button, inside both groups
    int clicksBeneath = 0;
    int clicks = 0;

    void SetUp() override {
        UiFixture::SetUp();
        canvas = &MakeCanvas();
        beneath = &MakeButton(*canvas, "beneath");
        // Made after the other button, so the overlay lies above it and gets the touch first;
        // swapping the two would upset the tap tests.
        RectTransform& overlay = MakeRect(*canvas, "overlay");
        overlay.StretchToParent();
        outer = &overlay.gameObject().AddComponent<CanvasGroup>();
        RectTransform& panel = MakeRect(overlay, "panel", {0, 0}, {600, 600});
        inner = &panel.gameObject().AddComponent<CanvasGroup>();
        button = &MakeButton(panel, "ok");
        beneath->onClick.AddListener([this] { ++clicksBeneath; });
        button->onClick.AddListener([this] { ++clicks; });
    }
};

}  // namespace

TEST_F(CanvasGroupTest, NestedGroupsMultiplyAlphaAndAndTheirFlags) {
    struct Case {
        float outerAlpha, innerAlpha;
        bool outerInteractable, innerInteractable, outerBlocks, innerBlocks;
        float alpha;
        bool interactable, blocks;
    };
    const Case cases[] = {
        {1, 1, true, true, true, true, 1, true, true},
        {0.5f, 0.5f, true, true, true, true, 0.25f, true, true},
        {2, 0.5f, true, true, true, true, 0.5f, true, true},  // alpha read clamped
        {1, 1, false, true, true, true, 1, false, true},
        {1, 1, true, false, true, true, 1, false, true},
        {1, 1, true, true, true, false, 1, true, false},
        {0, 1, true, true, true, true, 0, true, true},
    };
    for (const Case& c : cases) {
        outer->alpha = c.outerAlpha;
        inner->alpha = c.innerAlpha;
        outer->interactable = c.outerInteractable;
        inner->interactable = c.innerInteractable;
        outer->blocksRaycasts = c.outerBlocks;
        inner->blocksRaycasts = c.innerBlocks;
        // The button's object holds no group of its own, so this state comes from the groups on
        // its ancestors.
        const CanvasGroup::State s = CanvasGroup::StateAt(button->gameObject());
        EXPECT_FLOAT_EQ(s.alpha, c.alpha);
        EXPECT_EQ(s.interactable, c.interactable);
        EXPECT_EQ(s.blocksRaycasts, c.blocks);
    }
    outer->alpha = 0.5f;
    outer->SetEnabled(false);  // a disabled group has no say
    // The last case left the inner alpha at 1, so with the outer's 0.5 ignored the product is 1.
    EXPECT_FLOAT_EQ(CanvasGroup::StateAt(button->gameObject()).alpha, 1);
}

TEST_F(CanvasGroupTest, AlphaZeroAloneKeepsTheControlsWorking) {
    outer->alpha = 0;  // an overlay made transparent stays playable
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicksBeneath, 0);
    EXPECT_TRUE(engine.ui.IsPointerOverUI());
}

TEST_F(CanvasGroupTest, NotBlockingRaycastsLetsTouchesReachWhatIsBeneath) {
    outer->alpha = 0;
    // One group is enough: the inner still blocks, but the flags are combined with and.
    outer->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicksBeneath, 1);
}

TEST_F(CanvasGroupTest, NotInteractableStopsClicksAndShowsDisabled) {
    inner->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicksBeneath, 0);  // the touch still lands on the overlay
    // The button's own flag was never touched; the answer takes in the groups above it, and so
    // does the tint, which must return to normal when the group is switched back.
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(button->targetGraphic->tint(), button->disabledColor);
    inner->interactable = true;
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->targetGraphic->tint(), button->normalColor);
}
