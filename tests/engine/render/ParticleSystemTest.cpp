/*
 * Steps particle systems through frames of 0.125 s and checks how they emit, age, stop, pause and
 * spread their particles. AddSystem builds each system through a template with rate emission and
 * shape radius at zero, so a test turns on just what it measures. The expected counts rest on one
 * rule: a particle is born at age 0 during a frame's simulation and ages by one frame in each
 * later one, dying when it reaches its lifetime. The last test builds its own engines, because it
 * needs a fixed seed and two separate runs.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderFixture.h"
#include "common/OneScene.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

struct ParticleSystemTest : RenderFixture {
    ParticleSystem& AddSystem(const std::function<void(ParticleSystem&)>& author,
                              Transform* parent = nullptr) {
        // Going through a template puts the values in place before the component wakes. Added
        // directly, a system that plays on awake would start with its defaults.
        return Author<ParticleSystem>(
            [&author](ParticleSystem& ps) {
                // The zeros come before the test's own values, so author can override them.
                ps.emissionRate = 0;
                ps.shapeRadius = 0;
                author(ps);
            },
            parent);
    }
};

}  // namespace

TEST_F(ParticleSystemTest, ABurstIsEmittedAtPlayAndDiesAfterItsLifetime) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 5;
        p.lifetime = 0.5f;
        p.duration = 0.25f;
        p.looping = false;
    });
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);  // emission waits for the frame's simulation
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(1);
    EXPECT_FALSE(ps.isEmitting());  // the cycle of 0.25 s is over
    EXPECT_TRUE(ps.isPlaying());    // but its particles still fly
    Frames(2);
    ASSERT_EQ(ps.particleCount(), 5);
    // Born at age 0 in the first of four frames, it has aged three times: 3 * 0.125 = 0.375.
    EXPECT_FLOAT_EQ(ps.particles()[0].age, 0.375f);
    Frames(1);  // age 0.5: gone
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, TheRateEmitsEvenlyAndThePoolCapsIt) {
    struct Case {
        float rate;
        int maxParticles, frames, expected;
    };
    const std::vector<Case> cases = {
        {8, 100, 4, 4},   // one per frame of 0.125 s
        {20, 100, 2, 5},  // 2.5 per frame: the half carries over
        {8, 3, 6, 3},     // the pool is full
        {0, 100, 4, 0},
    };
    for (const Case& c : cases) {
        ParticleSystem& ps = AddSystem([&c](ParticleSystem& p) {
            p.emissionRate = c.rate;
            p.maxParticles = c.maxParticles;
        });
        // At 20 a second each frame is worth 2.5 particles, so two frames give 5; dropping the
        // fraction would give 4. Lifetime stays at its default, which must outlast the frames of
        // the first two cases or deaths would lower their counts.
        Frames(c.frames);
        EXPECT_EQ(ps.particleCount(), c.expected) << c.rate << "/s, pool " << c.maxParticles;
        // Removed at once, so the next case starts without this system in the scene.
        engine.scenes.DestroyImmediate(ps.gameObject());
    }
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsAtTheStartOfEveryCycle) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 2;
        // A cycle of 0.5 s is four frames long, so the bursts fall in frames 1, 5, 9 and 13.
        p.duration = 0.5f;
    });
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 2);
    Frames(3);  // to the end of the first cycle
    EXPECT_EQ(ps.particleCount(), 2);
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 4);
    // This reaches frame 13, the fourth burst: 4 * 2 = 8, with nothing dead yet.
    Frames(8);
    EXPECT_EQ(ps.particleCount(), 8);
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheStopActionWaitsForTheLastParticle) {
    for (ParticleStopAction action :
         {ParticleStopAction::None, ParticleStopAction::Disable, ParticleStopAction::Destroy}) {
        ParticleSystem& ps = AddSystem([action](ParticleSystem& p) {
            p.emissionRate = 8;
            p.lifetime = 0.25f;
            p.stopAction = action;
        });
        // The handle turns false once the object is destroyed, while the reference ps would
        // dangle.
        Handle<GameObject> object(ps.gameObject());
        // One particle is born in each frame and lives for two, so the first dies in the third
        // frame and two are left at ages 0.125 and 0.
        Frames(3);
        ps.Stop();
        // An explicit Stop ends playing at once, even with particles in the air. A system whose
        // cycle merely runs out counts as playing until its last particle dies.
        EXPECT_FALSE(ps.isPlaying());
        Frames(1);
        EXPECT_EQ(ps.particleCount(), 1);  // no new ones; the youngest lives on
        EXPECT_TRUE(object->activeSelf());
        // The last particle dies in the first of these frames; the others leave time for the
        // action and for a deferred destruction.
        Frames(3);
        switch (action) {
            case ParticleStopAction::None:
                ASSERT_TRUE(object);
                EXPECT_TRUE(object->activeSelf());
                engine.scenes.DestroyImmediate(*object);
                break;
            case ParticleStopAction::Disable:
                ASSERT_TRUE(object);
                EXPECT_FALSE(object->activeSelf());
                engine.scenes.DestroyImmediate(*object);
                break;
            case ParticleStopAction::Destroy:
                EXPECT_FALSE(object);
                break;
        }
    }
}

TEST_F(ParticleSystemTest, AOneShotEffectRemovesItsObjectWhenDone) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 3;
        p.lifetime = 0.25f;
        p.duration = 0.125f;
        p.looping = false;
        p.stopAction = ParticleStopAction::Destroy;
    });
    Handle<GameObject> object(ps.gameObject());
    // The cycle of 0.125 s is over by now, but particles at age 0.125 still hold the stop action
    // back.
    Frames(2);
    ASSERT_TRUE(object);
    EXPECT_EQ(ps.particleCount(), 3);
    Frames(2);  // the particles die in the third frame; the object goes at the next frame's end
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndArmsNoStopAction) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.playOnAwake = false;
        p.lifetime = 0.25f;
        p.stopAction = ParticleStopAction::Destroy;
    });
    Handle<GameObject> object(ps.gameObject());
    // Emit adds its particles immediately, without waiting for a frame as a burst does.
    ps.Emit(3);
    EXPECT_EQ(ps.particleCount(), 3);
    EXPECT_FALSE(ps.isPlaying());
    Frames(4);
    EXPECT_EQ(ps.particleCount(), 0);
    // The count fell to zero here too, so an empty system alone must not trigger the stop action;
    // it has to have played first.
    EXPECT_TRUE(object);
}

TEST_F(ParticleSystemTest, PausedTimeFreezesParticlesAndHoldsBackTheBurst) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 2;
        p.emissionRate = 8;
        p.lifetime = 0.25f;
    });
    engine.time.SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(ps.particleCount(), 0);
    engine.time.SetTimeScale(1);
    Frames(1);
    // Two from the burst that was held back and one from the rate: 8 * 0.125 = 1.
    EXPECT_EQ(ps.particleCount(), 3);
    engine.time.SetTimeScale(0);
    Frames(5);
    ASSERT_EQ(ps.particleCount(), 3);
    EXPECT_FLOAT_EQ(ps.particles()[0].age, 0);
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 1;
        p.startSpeed = 0;
        p.gravityModifier = 2;
    });
    Frames(4);  // born in the first frame, then three steps of falling
    ASSERT_EQ(ps.particleCount(), 1);
    const float dt = kFrame, g = 9.81f * 2;
    EXPECT_NEAR(ps.particles()[0].velocity.y, -g * 3 * dt, 1e-4f);
    // Each step changes the velocity before the position, so the three steps move 1, 2 and 3 times
    // g * dt * dt, about 1.84 down in all. Moving first would give 0 + 1 + 2 instead.
    EXPECT_NEAR(ps.particles()[0].position.y, -g * dt * dt * (1 + 2 + 3), 1e-4f);
}

TEST_F(ParticleSystemTest, ShapesAimTheParticlesFromTheTransform) {
    ParticleSystem& cone = AddSystem([](ParticleSystem& p) {
        p.burstCount = 50;
        p.shape = ParticleShape::Cone;
        p.shapeAngle = 30;
        p.shapeRadius = 0.5f;
        p.startSpeed = 2;
    });
    // Posing the system after it started playing still works, because the burst waits for the
    // first frame.
    cone.transform().SetPosition({1, 2, 3});
    cone.transform().SetEulerAngles({-90, 0, 0});  // pointing up
    ParticleSystem& ball = AddSystem([](ParticleSystem& p) {
        p.burstCount = 50;
        p.shape = ParticleShape::Sphere;
        p.shapeRadius = 0.5f;
    });
    ball.transform().SetPosition({-1, 0, 0});
    // A scale of 0 would hold the burst back. At 0.001 a frame lasts 0.000125 s, in which speed 2
    // covers only 0.00025.
    engine.time.SetTimeScale(0.001f);  // so the particles are still where they were born
    Frames(1);

    ASSERT_EQ(cone.particleCount(), 50);
    for (const Particle& p : cone.particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 2, 1e-3f);
        // The shape angle is measured from the axis to the side of the cone, not across it; the
        // extra 0.01 is for rounding.
        EXPECT_LE(math::Angle(p.velocity, {0, 1, 0}), 30.01f);
        const Vector3 offset = p.position - Vector3(1, 2, 3);
        EXPECT_NEAR(offset.y, 0, 1e-2f);  // on the base disc across the axis
        EXPECT_LE(glm::length(offset), 0.51f);
    }
    ASSERT_EQ(ball.particleCount(), 50);
    for (const Particle& p : ball.particles()) {
        const Vector3 offset = p.position - Vector3(-1, 0, 0);
        EXPECT_LE(glm::length(offset), 0.51f);
        EXPECT_LT(math::Angle(p.velocity, offset), 1);  // straight outwards
    }
}

TEST_F(ParticleSystemTest, SizeAndColourRunFromStartToEndOverALife) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) {
        p.burstCount = 1;
        p.lifetime = 1;
        p.startSize = 2;
        p.endSize = 0;
        p.startColor = {1, 1, 1, 1};
        p.endColor = {1, 0, 0, 0};
    });
    Frames(5);  // age 0.5
    ASSERT_EQ(ps.particleCount(), 1);
    // Halfway through the life, size is 2 + (0 - 2) * 0.5 = 1. Green, blue and alpha are halfway
    // from 1 to 0, while red is 1 at both ends.
    EXPECT_FLOAT_EQ(ps.SizeOf(ps.particles()[0]), 1);
    EXPECT_EQ(ps.ColorOf(ps.particles()[0]), (Color{1, 0.5f, 0.5f, 0.5f}));
}

TEST_F(ParticleSystemTest, DeactivationClearsAndPlayOnAwakeStartsAgain) {
    ParticleSystem& ps = AddSystem([](ParticleSystem& p) { p.burstCount = 4; });
    Frames(1);
    ps.gameObject().SetActive(false);
    // Clearing happens within SetActive, before another frame runs.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isPlaying());
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(ParticleSystemTest, PlayAndStopReachActiveChildSystems) {
    ParticleSystem& root = AddSystem([](ParticleSystem& p) { p.playOnAwake = false; });
    ParticleSystem& child =
        AddSystem([](ParticleSystem& p) { p.playOnAwake = false; }, &root.transform());
    // Passing false keeps the call to this system; the default also reaches the children.
    root.Play(false);
    EXPECT_FALSE(child.isPlaying());
    root.Stop();
    root.Play();
    EXPECT_TRUE(root.isPlaying());
    EXPECT_TRUE(child.isPlaying());
    root.Stop();
    EXPECT_FALSE(child.isPlaying());
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles) {
    const auto run = [] {
        Engine::Options options;
        options.seed = 42;
        // A fresh engine for each run, so the second does not continue the first one's random
        // sequence.
        Engine engine{std::move(options)};
        Scene& scene = testutil::LoadEmptyScene(engine);
        auto& ps = scene.CreateGameObject("fx").AddComponent<ParticleSystem>();
        ps.shape = ParticleShape::Sphere;
        for (int i = 0; i < 10; ++i)
            engine.Step(0.125f);
        std::vector<Vector3> positions;
        for (const Particle& p : ps.particles())
            positions.push_back(p.position);
        return positions;
    };
    const auto a = run();
    // Two empty lists would compare equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, run());
}
