/*
 * Drives a TrailRenderer frame by frame and checks which points it keeps. A test authors a trail,
 * puts its object at a chosen x, steps one frame, and compares the x values of the stored points,
 * oldest first. By giving each frame its own x, a test can tell from the values alone which frames
 * left a point and which points were dropped.
 */
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"

using namespace engine;

namespace {

struct TrailRendererTest : RenderFixture {
    TrailRenderer& AddTrail(const std::function<void(TrailRenderer&)>& author) {
        return Author<TrailRenderer>(author);
    }
    // One frame with the object at x.
    void FrameAt(TrailRenderer& t, float x) {
        t.transform().SetPosition({x, 0, 0});
        Frames(1);
    }
    // Index 0 is the oldest point, so the result reads in the order of the path. The values are
    // the very floats passed to FrameAt, which is why the tests can compare them exactly.
    std::vector<float> Xs(const TrailRenderer& t) {
        std::vector<float> xs;
        for (int i = 0; i < t.positionCount(); ++i)
            xs.push_back(t.GetPosition(i).x);
        return xs;
    }
};

}  // namespace

TEST_F(TrailRendererTest, APointIsAddedOnlyOnceTheObjectHasMovedTheMinimumDistance) {
    struct Case {
        float minVertexDistance;
        std::vector<float> path;
        std::vector<float> points;
    };
    const std::vector<Case> cases = {
        {0.5f, {0, 0.2f, 0.4f, 0.6f, 1.2f, 1.3f}, {0, 0.6f, 1.2f}},
        {0.5f, {0, 0, 0, 0}, {0}},  // standing still leaves one point
        {0, {0, 0.1f, 0.2f}, {0, 0.1f, 0.2f}},
        {1, {0, 0.9f, -1, 0.5f}, {0, -1, 0.5f}},  // measured from the last point
    };
    for (const Case& c : cases) {
        TrailRenderer& t = AddTrail([&c](TrailRenderer& tr) {
            tr.minVertexDistance = c.minVertexDistance;
            // Far longer than the few frames of a path, so that no point is lost to age here.
            tr.time = 100;
        });
        for (float x : c.path)
            FrameAt(t, x);
        EXPECT_EQ(Xs(t), c.points) << "min distance " << c.minVertexDistance;
        // Each case authors its own trail object. The old one goes before the next is made, and
        // `t` must not be used after this.
        engine.scenes.DestroyImmediate(t.gameObject());
    }
}

TEST_F(TrailRendererTest, PointsOlderThanTheTrailTimeAreDropped) {
    TrailRenderer& t = AddTrail([](TrailRenderer& tr) { tr.time = 0.3f; });
    for (int i = 0; i < 6; ++i)
        FrameAt(t, static_cast<float>(i));
    // At 0.75 s the points of 0.5, 0.625 and 0.75 s remain; the one of 0.375 s is 0.375 old.
    EXPECT_EQ(Xs(t), (std::vector<float>{3, 4, 5}));
    // Frames last 0.125 s, so the point at x = 3 was laid in the fourth frame, at 0.5 s.
    EXPECT_FLOAT_EQ(t.GetPoint(0).time, 0.5f);
}

TEST_F(TrailRendererTest, WhileNotEmittingNothingIsAddedAndTheOldPointsAgeOut) {
    TrailRenderer& t = AddTrail([](TrailRenderer& tr) { tr.time = 0.3f; });
    FrameAt(t, 0);
    FrameAt(t, 1);
    t.emitting = false;
    FrameAt(t, 2);
    // At 0.375 s the two points are 0.25 and 0.125 s old, both within 0.3 s. Switching emission
    // off keeps what is there.
    EXPECT_EQ(Xs(t), (std::vector<float>{0, 1}));
    FrameAt(t, 3);
    FrameAt(t, 4);
    // By 0.625 s even the point laid at 0.25 s is 0.375 s old.
    EXPECT_EQ(t.positionCount(), 0);
    t.emitting = true;
    FrameAt(t, 5);
    EXPECT_EQ(Xs(t), (std::vector<float>{5}));
}

// Seven points go into room for four, so those of x = 0, 1 and 2 are given up. Time and spacing
// stay at their defaults, which must let four points one unit apart survive.
TEST_F(TrailRendererTest, AFullRingGivesUpItsOldestPoint) {
    TrailRenderer& t = AddTrail([](TrailRenderer& tr) { tr.maxPoints = 4; });
    for (int i = 0; i < 7; ++i)
        FrameAt(t, static_cast<float>(i));
    EXPECT_EQ(Xs(t), (std::vector<float>{3, 4, 5, 6}));
}

TEST_F(TrailRendererTest, ClearingOrSwitchingOffAndOnStartsAFreshTrail) {
    TrailRenderer& t = AddTrail([](TrailRenderer&) {});
    FrameAt(t, 0);
    FrameAt(t, 1);
    t.Clear();
    EXPECT_EQ(t.positionCount(), 0);
    FrameAt(t, 2);
    t.SetEnabled(false);
    FrameAt(t, 3);
    EXPECT_EQ(Xs(t), (std::vector<float>{2}));  // a disabled trail records nothing
    t.SetEnabled(true);
    FrameAt(t, 4);
    EXPECT_EQ(Xs(t), (std::vector<float>{4}));
}

TEST_F(TrailRendererTest, WidthAndColourRunFromTheNewestPointToTheOldest) {
    TrailRenderer& t = AddTrail([](TrailRenderer& tr) {
        tr.startWidth = 0.4f;
        tr.endWidth = 0;
        tr.startColor = {0, 0, 0, 1};
        tr.endColor = {0, 0, 0, 0};
    });
    EXPECT_FLOAT_EQ(t.WidthAt(0), 0.4f);
    EXPECT_FLOAT_EQ(t.WidthAt(0.5f), 0.2f);
    EXPECT_EQ(t.ColorAt(1), (Color{0, 0, 0, 0}));
    // No frame has run, so there is no point to return. Width and colour need none.
    EXPECT_THROW(t.GetPoint(0), std::out_of_range);
}
