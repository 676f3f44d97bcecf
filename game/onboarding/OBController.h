#pragma once

#include <array>
#include <cstdint>

#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEvents.h"
#include "game/core/OnBoardingType.h"
#include "game/core/PrefKeys.h"

namespace game {

class OBView;

// The one-time hints: a part announces that a mini-game is about to start, and the hint of
// that kind shows unless its preference says it was seen. Most go with the next touch-down
// anywhere (the touch still reaches the mini-game); the wedge hint goes when the lid is wedged
// off, the blowtorch hint when the clamp is burnt through, and the chip hint leads itself.
class OBController : public engine::Component {
public:
    static constexpr int kHintCount = 14;

    engine::Handle<OBView> view;  // authored
    // The wedge count read at the last wedge trigger.
    std::int32_t wedgeOBCount = 0;

    // The preference behind each kind of hint.
    static PrefKeys::IntKey PrefKey(OnBoardingType type);
    // Whether a trigger of this kind would show its hint now.
    static bool IsDue(const engine::PrefsStore& prefs, OnBoardingType type);

    // A first run of the game (no "slimJimOpenOB" yet) writes 0 to every hint's key.
    void Start() override;
    void Update() override;

    void OnBoardingTrigger(const GameEvents::OBEvents::OnBoardingTrigger& msg);
    void OnLidRemoved(const GameEvents::LidRemoved& msg);
    void OnFinishBlowtorch();
    // The mission is decided: every hint still up goes without counting as seen, so that the
    // next mission shows it again.
    void OnGameOver();

private:
    struct Waiting {
        bool waiting = false;
        std::int64_t shownFrame = 0;
        std::int32_t countRead = 0;  // the ignition-jam count read when it showed
    };
    void WaitForTouch(OnBoardingType type, std::int32_t countRead);

    std::array<Waiting, kHintCount> touch_{};
    bool blowtorchShown_ = false;
    // The attempt has its result: work still finishing (a last wire cut as the alarm runs out)
    // brings no hint, which the result screen's tap would mark seen. Until the next brief closes.
    bool decided_ = false;
};

}  // namespace game
