/*
 * Checks that a held ControlLock keeps its controls from being pressed, and that a control wakes
 * once no lock holds it any longer. A lock counts once per control however often it is held, and
 * the control's own flag is kept apart from the locks.
 */
#include <gtest/gtest.h>

#include <utility>

#include "UiFixture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/ControlLock.h"

using namespace engine;

using ControlLockTest = UiFixture;

TEST_F(ControlLockTest, HeldControlsTakeNoPressWhateverTheirFlagUntilEveryLockLetsGo) {
    Canvas& canvas = MakeCanvas();
    Button& go = MakeButton(canvas, "go");
    Button& other = MakeButton(canvas, "other", {300, 0});
    int clicks = 0;
    go.onClick.AddListener([&] { ++clicks; });

    ControlLock sequence({&go, &other});
    ControlLock video({&go});
    sequence.Hold();
    sequence.Hold();  // once is enough
    EXPECT_FALSE(go.interactable());
    EXPECT_FALSE(other.IsInteractable());
    go.SetInteractable(true);  // a refresh meanwhile does not wake it
    go.Click();
    // {540, 960} is the middle of the 1080 by 1920 test screen, where "go" sits.
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(go.targetGraphic->tint(), go.disabledColor);

    video.Hold();
    // One release undoes both holds above; "go" stays off because the second lock still has it.
    sequence.Release();
    EXPECT_TRUE(other.IsInteractable());
    EXPECT_FALSE(go.IsInteractable());
    {
        ControlLock moved = std::move(video);
        EXPECT_FALSE(video.held());
        EXPECT_TRUE(moved.held());
    }  // letting go at its end
    EXPECT_TRUE(go.IsInteractable());
    EXPECT_EQ(go.targetGraphic->tint(), go.normalColor);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    // The control's own flag still counts once the lock has gone.
    go.SetInteractable(false);
    sequence.Hold();
    sequence.Release();
    EXPECT_FALSE(go.interactable());
}

TEST_F(ControlLockTest, ADestroyedControlIsSkipped) {
    Canvas& canvas = MakeCanvas();
    Button& go = MakeButton(canvas, "go");
    ControlLock lock({&go});
    lock.Hold();
    // The lock still lists the destroyed control, so Release has to pass over it and still end up
    // not held.
    engine.scenes.DestroyImmediate(go.gameObject());
    lock.Release();
    EXPECT_FALSE(lock.held());
}
