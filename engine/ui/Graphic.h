#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

// Something drawn in a rect transform's rectangle: an image or a label. One per object. A
// graphic with raycastTarget catches touches over its rectangle, whatever its alpha: a clear
// full-screen image is how a screen blocks touches to the controls below it.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Set by the button or slider that uses this graphic for its states; it multiplies
    // `color`, so the authored colour survives the pressed and disabled looks.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // The colour to draw (before canvas-group alpha): colour times tint.
    Color finalColor() const;

    RectTransform* rectTransform() const;

    // A graphic needs a rect transform; one is added if absent.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Graphic() = default;

private:
    Color tint_{1, 1, 1, 1};
};

}  // namespace engine
