/*
 * Runs the player's camera moves as coroutines that advance once per frame and stop early when the
 * object they work on is gone. Each takes its start value once, blends from it by elapsed time and
 * writes the exact end value last. The glide moves this component's own transform and then the
 * main camera's local offset, the look turns camHolder, and the zoom changes only the camera's
 * field of view, so the three write to separate values.
 */
#include "engine/base/Math.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/heist/HeadBob.h"
#include "game/heist/PlayerController.h"

// The player's camera moves: the glide every walk is built on, the field of view, the pivot's
// look, and the main camera's planes.
namespace game {

namespace math = engine::math;
using engine::Handle;
using engine::Transform;
using engine::Vector3;

namespace {

// elapsed / time, with a zero-length move done at once.
float Fraction(float elapsed, float time) {
    // The result can pass 1 on the last step: 2.1 s into a 2 s move gives 1.05.
    return time > 0 ? elapsed / time : 1.0f;
}

}  // namespace

engine::Task PlayerController::MoveToPosition(Handle<Transform> dest, bool useHeadBob, float time) {
    if (!dest) {
        engine().log.Error(name() + ": a move without a destination");
        co_return;
    }
    const Vector3 startPos = transform().position();
    const engine::Quaternion startRot = transform().rotation();
    if (headBob)
        headBob->bobbing = useHeadBob;
    float elapsed = 0;
    // The loop ends on position, not on time, and reads the destination anew each frame, so the
    // glide bends towards a target that moves. A player already standing there skips the loop and
    // only takes the rotation below.
    while (dest && !math::Equals(transform().position(), dest->position())) {
        const float t = Fraction(elapsed, time);
        // Eased twice: a gentle start and a long, soft stop.
        transform().SetPosition(math::Lerp(startPos, dest->position(),
                                           math::SmoothStep(0, 1, math::SmoothStep(0, 1, t))));
        // The turn uses the plain fraction, so it leads at first: a quarter of the way through the
        // time it is 25% done, while the glide has covered about 7%.
        transform().SetRotation(math::Slerp(startRot, dest->rotation(), t));
        elapsed += engine().time.deltaTime();
        co_await engine::NextFrame{};
    }
    if (!dest)
        co_return;
    transform().SetPositionAndRotation(dest->position(), dest->rotation());
    if (headBob)
        headBob->bobbing = false;

    // The camera may stand off its rest where the bob left it: bring it home, eight times as
    // fast as the move took.
    Transform* cam = CameraTransform();
    if (!cam)
        co_return;
    const Vector3 bobOffset = cam->localPosition();
    elapsed = 0;
    // With a time of 2 this takes a quarter of a second; a time of 0 skips the loop and the camera
    // is centred at once.
    while (elapsed < time) {
        elapsed += 8 * engine().time.deltaTime();
        cam->SetLocalPosition(math::Lerp(bobOffset, Vector3(0), Fraction(elapsed, time)));
        co_await engine::NextFrame{};
        // The pointer is raw, so it is fetched again after each wait, during which the main camera
        // may have gone.
        cam = CameraTransform();
        if (!cam)
            co_return;
    }
    cam->SetLocalPosition(Vector3(0));
}

engine::Task PlayerController::ChangeFieldOfView(float fov, float time) {
    Handle<engine::Camera> camera = engine::Camera::main(engine());
    if (!camera)
        co_return;
    const float startFov = camera->fieldOfView;
    if (startFov == fov) {
        camera->fieldOfView = fov;
        co_return;
    }
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine().time.deltaTime();
        camera->fieldOfView = math::Lerp(startFov, fov, Fraction(elapsed, time));
        co_await engine::NextFrame{};
        if (!camera)
            co_return;
    }
    camera->fieldOfView = fov;
}

engine::Task PlayerController::LookTo(Vector3 angles, float time) {
    if (!camHolder)
        co_return;
    // Component by component from where the pivot stands now.
    const Vector3 from = camHolder->localEulerAngles();
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine().time.deltaTime();
        // Angles blended this way do not take the short way round: from 350 to 10 the pivot passes
        // 180 halfway.
        camHolder->SetLocalEulerAngles(math::Lerp(from, angles, Fraction(elapsed, time)));
        co_await engine::NextFrame{};
        if (!camHolder)
            co_return;
    }
    camHolder->SetLocalEulerAngles(angles);
}

// ---- The camera

Handle<Transform> PlayerController::CreateTempPos() {
    engine::GameObject& temp = scene().CreateGameObject("TempPos", &transform());
    // Without a main camera the new object simply stays where it was created.
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        const engine::Ray ray = camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
        temp.transform().SetPosition(ray.GetPoint(kTempPosDistance));
    }
    return &temp.transform();
}

void PlayerController::SetClipPlanes(float nearPlane, float farPlane) {
    if (engine::Camera* camera = engine::Camera::main(engine())) {
        camera->nearClipPlane = nearPlane;
        camera->farClipPlane = farPlane;
    }
}

void PlayerController::SetCameraFarPlane(float farPlane) {
    if (engine::Camera* camera = engine::Camera::main(engine()))
        camera->farClipPlane = farPlane;
}

Transform* PlayerController::CameraTransform() const {
    engine::Camera* camera = engine::Camera::main(engine());
    return camera ? &camera->transform() : nullptr;
}

}  // namespace game
