#pragma once

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

// Fades and locks a whole subtree of controls at once. Groups nest: alphas multiply, and the
// two flags hold only where every enabled group above says so.
//
// Alpha is only how it looks: a group at alpha 0 still catches touches and its buttons still
// click. The game fades screens to invisible and keeps them working (the screens made
// transparent for clean screen recordings stay playable); to let touches through, clear
// blocksRaycasts, and to stop clicks, clear interactable.
class CanvasGroup : public Component {
public:
    float alpha = 1;  // read clamped to 0..1
    // False: buttons and sliders below show disabled and ignore presses (their graphics still
    // catch touches).
    bool interactable = true;
    // False: graphics below are invisible to touches, which reach whatever lies beneath.
    bool blocksRaycasts = true;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        void Combine(const CanvasGroup& group);
    };
    // What the enabled groups on `go` and above it make of it.
    static State StateAt(const GameObject& go);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
