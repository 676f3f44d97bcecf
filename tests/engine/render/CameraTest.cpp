/*
 * Checks that a camera's point conversions, rays and matrices all describe the same view.
 * CameraFixture adds an untagged camera to a one-scene engine; the geometric tests set a pose or a
 * screen size, then compare one conversion with another or with the trigonometry of the field of
 * view. Results are read at once, without stepping a frame, so a change to the transform, the lens
 * or the screen must show in the very next call. The last two tests leave geometry for the choice
 * of the main camera and the layer mask.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

struct Pose {
    Vector3 position;
    Vector3 euler;
};

const std::vector<Pose> kPoses = {
    {{0, 0, 0}, {0, 0, 0}},
    {{1, 1.6f, -3}, {10, 0, 0}},    // pitched down, as the garage camera
    {{-4, 2, 7}, {-25, 130, 0}},    // looking up and round
    {{0.5f, 1, 2}, {35, -90, 20}},  // rolled
};

// Two portrait shapes, one landscape and a square, so the aspect falls on both sides of 1 and a
// swap of width and height shows up.
const std::vector<Resolution> kScreens = {{540, 960}, {1080, 2400}, {1920, 1080}, {1000, 1000}};

struct CameraFixture : RenderFixture {
    Camera* camera = nullptr;

    // The base goes first because Create needs the scene it loads.
    void SetUp() override {
        RenderFixture::SetUp();
        camera = &Create("camera").AddComponent<Camera>();
    }
    void Place(const Pose& pose, Resolution screen) {
        camera->transform().SetPosition(pose.position);
        camera->transform().SetEulerAngles(pose.euler);
        engine.input.SetScreenSize(screen.width, screen.height);
    }
};

}  // namespace

TEST_F(CameraFixture, RayThroughTheScreenCentreIsTheForwardAxisFromTheNearPlane) {
    for (const Pose& pose : kPoses) {
        for (Resolution screen : kScreens) {
            Place(pose, screen);
            const Vector2 centre(screen.width * 0.5f, screen.height * 0.5f);
            const Ray ray = camera->ScreenPointToRay(centre);
            const Vector3 forward = camera->transform().forward();
            ExpectNear(ray.direction, forward, 1e-5f);
            // Along the centre ray, distance and depth are the same, so the near plane is met
            // exactly nearClipPlane from the eye. For a pixel off the centre the distance would be
            // longer.
            ExpectNear(ray.origin, pose.position + forward * camera->nearClipPlane, 1e-5f);
        }
    }
}

TEST_F(CameraFixture, WorldToScreenPointAndBackFindTheSamePoint) {
    // Camera-space offsets inside the view: centre, corners near and far, off-centre.
    const std::vector<Vector3> offsets = {
        {0, 0, 5}, {0.4f, -0.3f, 1}, {-2, 1.5f, 8}, {3, 4, 30}, {-0.01f, 0.02f, 0.2f}};
    for (const Pose& pose : kPoses) {
        for (Resolution screen : kScreens) {
            Place(pose, screen);
            for (const Vector3& offset : offsets) {
                // The offset is turned and moved by hand, so the expected values do not depend on
                // the conversions under test.
                const Vector3 world = pose.position + camera->transform().rotation() * offset;
                const Vector3 s = camera->WorldToScreenPoint(world);
                // The z of a screen point is depth along the forward axis, not distance: {3, 4,
                // 30} gives 30, although the point is about 30.4 away.
                EXPECT_NEAR(s.z, offset.z, 1e-4f);
                ExpectNear(camera->ScreenToWorldPoint(s), world, 1e-3f);

                // Vector2 drops the depth, so the ray knows just the pixel. As its direction has
                // unit length, the dot product is the distance at which it should pass through the
                // point.
                const Ray ray = camera->ScreenPointToRay(Vector2(s));
                const float along = glm::dot(world - ray.origin, ray.direction);
                // The shallowest offset is at depth 0.2, so this also requires a near plane closer
                // than that.
                EXPECT_GT(along, 0);
                ExpectNear(ray.GetPoint(along), world, 1e-3f);
            }
        }
    }
}

// The field of view is vertical: the top edge of the view is at tan(fov / 2) up, the right edge
// at that times the aspect across.
TEST_F(CameraFixture, FrustumEdgesLandOnTheScreenEdges) {
    for (float fov : {60.0f, 85.0f, 30.0f}) {
        for (Resolution screen : kScreens) {
            Place(kPoses[0], screen);
            camera->fieldOfView = fov;
            // Half the view's height at depth 1. For 60 degrees it is tan 30, about 0.577, so at
            // depth 4 the top edge is about 2.31 up.
            const float up = std::tan(fov * 0.5f * math::kDeg2Rad);
            // The cast comes before the division; in integers 540 / 960 would be 0.
            const float aspect = static_cast<float>(screen.width) / screen.height;
            const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
            // Screen y grows upwards: the top edge lands on h and the bottom on 0.
            ExpectNear(camera->WorldToScreenPoint({0, up * 4, 4}), {w / 2, h, 4}, 1e-2f);
            ExpectNear(camera->WorldToScreenPoint({-up * aspect * 4, 0, 4}), {0, h / 2, 4}, 1e-2f);
            ExpectNear(camera->WorldToViewportPoint({up * aspect * 2, -up * 2, 2}), {1, 0, 2});
        }
    }
}

TEST_F(CameraFixture, ViewportAndScreenPointsScaleByTheScreenSize) {
    struct Case {
        Resolution screen;
        Vector3 pixels;
        Vector3 viewport;
    };
    const std::vector<Case> cases = {
        {{540, 960}, {0, 0, 3}, {0, 0, 3}},
        {{540, 960}, {540, 960, 0}, {1, 1, 0}},
        {{540, 960}, {135, 720, -2}, {0.25f, 0.75f, -2}},
        {{1920, 1080}, {960, 108, 1}, {0.5f, 0.1f, 1}},
    };
    // Only x and y scale: for 540 x 960, pixel (135, 720) is (0.25, 0.75). Depth passes through
    // unchanged, even when it is zero or negative, and the camera's pose plays no part.
    for (const Case& c : cases) {
        engine.input.SetScreenSize(c.screen.width, c.screen.height);
        ExpectNear(camera->ScreenToViewportPoint(c.pixels), c.viewport, 1e-6f);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.pixels, 1e-3f);
    }
}

TEST_F(CameraFixture, ViewportRayAgreesWithTheScreenRay) {
    Place(kPoses[2], {540, 960});
    const Ray a = camera->ViewportPointToRay({0.2f, 0.9f, 0});
    // The same point in pixels: 0.2 * 540 = 108 and 0.9 * 960 = 864.
    const Ray b = camera->ScreenPointToRay(Vector2(108, 864));
    ExpectNear(a.origin, b.origin, 1e-5f);
    ExpectNear(a.direction, b.direction, 1e-5f);
}

// A camera that keeps its width: on a screen narrower than its narrowest aspect the sides show
// what they show at that aspect, and the view grows up and down; on wider screens nothing
// changes. The matrix, the rays and the conversions agree on the opened view.
TEST_F(CameraFixture, ANarrowScreenOpensTheViewUpAndDownInsteadOfCuttingItsSides) {
    camera->narrowestAspect = 9.0f / 16.0f;
    const float up = std::tan(30 * math::kDeg2Rad);  // the 60 degrees of the default view
    const float across = up * 9 / 16;                // half the width seen at 9:16, a metre out
    // Against the limit of 0.5625 these aspects are about 0.46, exactly 0.5625, 0.45 and 1: two
    // narrower, one on the limit and one wider.
    for (Resolution screen : {Resolution{540, 1170}, Resolution{540, 960}, Resolution{1080, 2400},
                              Resolution{1000, 1000}}) {
        SCOPED_TRACE(screen.height);
        Place(kPoses[1], screen);
        const float aspect = static_cast<float>(screen.width) / screen.height;
        // On the limit itself both branches give the same edges, so the strict comparison does not
        // matter there.
        const bool narrow = aspect < 9.0f / 16.0f;
        const Quaternion q = camera->transform().rotation();
        const Vector3 eye = kPoses[1].position;
        // The side edge: the 9:16 width on a narrow screen, the screen's own otherwise.
        const float side = narrow ? across : up * aspect;
        // With the sides held, the half height is the half width over the aspect. At 540 x 1170
        // that is 0.325 / 0.4615, about 0.704 instead of 0.577.
        const float top = narrow ? across / aspect : up;
        EXPECT_NEAR(camera->WorldToViewportPoint(eye + q * Vector3(side * 3, 0, 3)).x, 1, 1e-4f);
        EXPECT_NEAR(camera->WorldToViewportPoint(eye + q * Vector3(0, top * 3, 3)).y, 1, 1e-4f);
        // The top right corner at depth 1. After division by w, an edge of the view is at 1 in
        // clip space, just as it is at 1 in the viewport.
        const Vector4 clip =
            camera->viewProjectionMatrix() * Vector4(eye + q * Vector3(side, top, 1), 1);
        EXPECT_NEAR(clip.x / clip.w, 1, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, 1, 1e-3f);
        const Ray corner = camera->ViewportPointToRay({1, 1, 0});
        ExpectNear(corner.direction, math::Normalized(q * Vector3(side, top, 1)), 1e-4f);
    }
    EXPECT_EQ(camera->fieldOfView, 60) << "the authored field of view is left as it was";
}

TEST_F(CameraFixture, MatricesProjectLikeTheConversions) {
    for (const Pose& pose : kPoses) {
        Place(pose, {540, 960});
        const Quaternion q = camera->transform().rotation();
        // The view matrix is left-handed with the view along +Z.
        ExpectNear(Vector3(camera->worldToCameraMatrix() *
                           Vector4(pose.position + q * Vector3(1, 2, 5), 1)),
                   {1, 2, 5});
        const Matrix4 vp = camera->viewProjectionMatrix();
        for (const Vector3 offset : {Vector3(0.3f, -0.2f, 2), Vector3(-1, 1, 6)}) {
            const Vector3 world = pose.position + q * offset;
            const Vector4 clip = vp * Vector4(world, 1);
            const Vector3 viewport = camera->WorldToViewportPoint(world);
            // Clip coordinates run from -1 to 1 and the viewport from 0 to 1, so -1 maps to 0, 0
            // to 0.5 and 1 to 1.
            EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
            EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
        }
        // GL clip depth: the near plane at -1, the far plane at +1.
        for (auto [distance, ndc] :
             {std::pair{camera->nearClipPlane, -1.0f}, std::pair{camera->farClipPlane, 1.0f}}) {
            const Vector4 clip = vp * Vector4(pose.position + q * Vector3(0, 0, distance), 1);
            EXPECT_NEAR(clip.z / clip.w, ndc, 1e-3f);
        }
    }
}

TEST_F(CameraFixture, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(engine), nullptr);  // the fixture's camera is untagged

    GameObject& first = Create("first");
    first.SetTag("MainCamera");
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = Create("second");
    second.SetTag("MainCamera");
    Camera& b = second.AddComponent<Camera>();
    // Both cameras qualify here, so the one added first wins.
    EXPECT_EQ(Camera::main(engine), &a);

    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(engine), &b);
    // An enabled camera on an inactive object does not count either.
    second.SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    a.SetEnabled(true);
    EXPECT_EQ(Camera::main(engine), &a);

    engine.scenes.Destroy(first);
    // Destroy is deferred, so a frame has to pass before the camera is gone.
    Frames(1);
    EXPECT_EQ(Camera::main(engine), nullptr);
    second.SetActive(true);
    EXPECT_EQ(Camera::main(engine), &b);
}

TEST_F(CameraFixture, CullingMaskSelectsLayers) {
    camera->cullingMask = 1u << 12;
    EXPECT_TRUE(camera->Renders(12));
    EXPECT_FALSE(camera->Renders(0));
    // Layer 32 has no bit in a 32-bit mask, and shifting by 32 is undefined in C++, so this answer
    // cannot rest on a shift alone.
    EXPECT_FALSE(camera->Renders(32));
}
