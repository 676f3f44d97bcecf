#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/core/OnBoardingType.h"

namespace game {

// The fourteen hint overlays, one per kind of hint, all inactive at start.
class OBView : public engine::Component {
public:
    // Authored.
    engine::Handle<engine::GameObject> missionStartOB;
    engine::Handle<engine::GameObject> slimJimOpenOB;
    engine::Handle<engine::GameObject> breakWindowOB;
    engine::Handle<engine::GameObject> unscrewLidOB;
    engine::Handle<engine::GameObject> wedgeLidOB;
    engine::Handle<engine::GameObject> highlightTimelineOB;
    engine::Handle<engine::GameObject> ignitionJamOB;
    engine::Handle<engine::GameObject> cutCableOB;
    engine::Handle<engine::GameObject> cableDragOB;
    engine::Handle<engine::GameObject> hackingToolOB;
    engine::Handle<engine::GameObject> chipReplacementOB;
    engine::Handle<engine::GameObject> blowtorchOB;
    engine::Handle<engine::GameObject> sliderHackOB;
    engine::Handle<engine::GameObject> pipePuzzleOB;

    // The overlay of a kind of hint; null for a value that names none.
    engine::GameObject* Hint(OnBoardingType type) const;
    // Shown: the overlay is active in the scene.
    bool IsShown(OnBoardingType type) const;
    void SetShown(OnBoardingType type, bool shown) const;
};

}  // namespace game
