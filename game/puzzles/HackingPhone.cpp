/*
 * Keeps the phone's screens fitted over the display on the model. On every LateUpdate it projects
 * the display's centre and one edge through the main camera, then turns their distance in pixels
 * into the overlay's scale.
 */
#include "game/puzzles/HackingPhone.h"

#include <cmath>

#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace game {

void HackingPhone::LateUpdate() {
    PlaceScreens();
}

void HackingPhone::PlaceScreens() {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera || !display || !screenRoot || screenWidth <= 0)
        return;
    const engine::Vector3 centre = camera->WorldToScreenPoint(display->position());
    const engine::Vector3 edge =
        camera->WorldToScreenPoint(display->position() + display->right() * (displayWidth / 2));
    if (centre.z <= 0)
        return;  // behind the camera: leave the screens where they were
    const float halfPixels = std::hypot(edge.x - centre.x, edge.y - centre.y);
    const engine::Canvas* canvas = screenRoot->gameObject().GetComponentInParent<engine::Canvas>();
    const float canvasScale = canvas ? canvas->scaleFactor() : 1.0f;
    // The canvas scale is divided out because the canvas applies it again: 150 half pixels, 600
    // units and a canvas scale of 2 give 300 / 1200 = 0.25.
    const float scale = 2 * halfPixels / (screenWidth * canvasScale);
    screenRoot->transform().SetLocalScale({scale, scale, 1});
    screenRoot->SetPosition({centre.x, centre.y});
}

}  // namespace game
