#include "game/puzzles/WheelBoot.h"

#include "engine/physics/Collider.h"
#include "engine/tasks/Task.h"
#include "game/core/Vibrations.h"

namespace game {

void WheelBoot::BreakBoot() {
    if (markerObj)
        markerObj->SetActive(false);
    if (col)
        col->SetEnabled(false);
    Vibrations::HeavyVibration(engine());
    // A copy, so the car can clear the callback from inside it.
    if (std::function<void()> broken = BootBroken)
        broken();
    StartCoroutine(Remove(), "WheelBoot.Remove");
}

engine::Task WheelBoot::Remove() {
    co_await engine::WaitSeconds(kRemoveDelay);
    gameObject().SetActive(false);
}

}  // namespace game
