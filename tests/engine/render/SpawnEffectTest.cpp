/*
 * Spawns a one-burst particle template in three ways: at a transform, at a bare position, and at a
 * world pose under a parent. The fixture registers the template once per test, and each test then
 * compares the new object's pose, or its particles, with values worked out by hand.
 */
#include "engine/render/SpawnEffect.h"

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

struct SpawnEffectFixture : RenderFixture {
    const Template* puff = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        puff = &engine.templates.Add("Puff", [](GameObject& root) {
            // A pitch of -90 turns forward to +Y, which tells the template's rotation apart from
            // one passed by the caller.
            root.transform().SetLocalEulerAngles({-90, 0, 0});  // the template's own rotation
            auto& ps = root.AddComponent<ParticleSystem>();
            ps.burstCount = 4;
            ps.emissionRate = 0;
            // With no radius and no cone angle, the burst's four particles share one origin and
            // one direction, so each can be compared exactly.
            ps.shapeRadius = 0;
            ps.shapeAngle = 0;
            ps.startSpeed = 1;
            ps.lifetime = 0.25f;
            ps.duration = 0.125f;
            ps.looping = false;
            ps.stopAction = ParticleStopAction::Destroy;
        });
    }
};

}  // namespace

TEST_F(SpawnEffectFixture, EmitsFromWhereItWasPutAndRemovesItselfWhenDone) {
    GameObject& lock = Create("lock");
    lock.transform().SetPosition({2, 1, 0});
    // A yaw of 90 turns forward from +Z to +X, so at speed 1 the expected velocity is {1, 0, 0}.
    lock.transform().SetEulerAngles({0, 90, 0});
    GameObject& fx = SpawnEffect(*scene, *puff, lock.transform());
    // The effect destroys itself later, when the plain reference would dangle; the handle can
    // still be asked.
    Handle<GameObject> handle(fx);
    Frames(1);
    auto* ps = fx.GetComponent<ParticleSystem>();
    ASSERT_EQ(ps->particleCount(), 4);
    for (const Particle& p : ps->particles()) {
        ExpectNear(p.position, {2, 1, 0});
        ExpectNear(p.velocity, {1, 0, 0});  // along the lock's forward
    }
    Frames(3);
    EXPECT_FALSE(handle);
}

TEST_F(SpawnEffectFixture, APositionAloneKeepsTheTemplatesRotation) {
    GameObject& fx = SpawnEffect(*scene, *puff, Vector3(0, 0, 5));
    ExpectNear(fx.transform().position(), {0, 0, 5});
    ExpectNear(fx.transform().forward(), {0, 1, 0});
}

TEST_F(SpawnEffectFixture, AParentedEffectKeepsTheWorldPoseItWasGiven) {
    GameObject& holder = Create("point");
    holder.transform().SetPosition({0, 3, 0});
    GameObject& fx =
        SpawnEffect(*scene, *puff, {1, 3, 0}, math::Euler(90, 0, 0), &holder.transform());
    EXPECT_EQ(fx.transform().parent(), &holder.transform());
    // World {1, 3, 0} less the holder's {0, 3, 0}.
    ExpectNear(fx.transform().localPosition(), {1, 0, 0});
    ExpectNear(fx.transform().forward(), {0, -1, 0});
}
