// The particle simulation driven by director frames: emission rate and pool, lifespans, motion in
// both emitter modes, position types, stop / reset / auto-removal, seeding, and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "EffectsFixtures.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/CpuBackend.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

using engine::Color4B;
using engine::ParticleDescription;
using engine::ParticleSystem;
using engine::Vec2;

namespace {

// Each test fills a ParticleDescription, hangs a system in the started scene, steps the director
// by frames or seconds, and then reads the living particles back as counts or world positions.
// Nothing is emitted until the director runs, so a test can still set a seed or a flag after
// adding the system. The expected numbers rest on frames of 1/60 s, with a particle staying at its
// birth place in the frame that bears it. Only the drawing test goes on to render the scene and
// look at pixels.
class ParticleSystemTest : public fx::EffectsTest {
protected:
    void SetUp() override {
        fx::EffectsTest::SetUp();
        scene = engine::Scene::create();
        start(scene);
    }
    // A system without texture at `position` in `parent` (the scene by default), emitting from
    // the next frame on.
    ParticleSystem* add(const ParticleDescription& d, Vec2 position = {100, 100},
                        engine::Node* parent = nullptr) {
        ParticleSystem* system = ParticleSystem::createWithDescription(d, nullptr);
        // The position is in the parent's space: {100, 100} under a holder at (50, 50) emits at
        // world (150, 150).
        system->setPosition(position);
        (parent ? parent : scene)->addChild(system);
        return system;
    }
    // Emits exactly one particle, in the next frame.
    static ParticleDescription single(ParticleDescription d) {
        // 60 per second for one frame of 1/60 s makes one birth, and the ended duration prevents a
        // replacement once that particle dies. The rate and pool the caller gave are overwritten,
        // which is why tests pass 0 and 1 to stillEmitter. The description comes by value, so the
        // caller's copy can be used again in a loop.
        d.maxParticles = 1;
        d.emissionRate = 60.0f;
        d.duration = fx::kFrame;
        return d;
    }
    Vec2 onlyParticle(const ParticleSystem* system) {
        EXPECT_EQ(system->particleCount(), 1u);
        // A failed EXPECT does not end the test, so the empty case needs its own result instead of
        // an access to particles()[0].
        return system->particleCount() ? system->worldPositionOf(system->particles()[0]) : Vec2{};
    }

    engine::Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToThePool) {
    const struct {
        float rate;
        int pool;
        double seconds;
        std::size_t expected;
    } cases[] = {
        {30, 1000, 1.0, 30}, {20, 1000, 2.0, 40},
        {7, 1000, 1.0, 7},   {1000, 5000, 0.5, 500},  // several per frame
        {100, 10, 1.0, 10},                           // the pool caps it
    };
    for (const auto& c : cases) {
        ParticleDescription d = fx::stillEmitter(c.rate, c.pool);
        // Longer than the longest run of 2 s, so no particle dies and the count equals the births.
        d.lifespan = 10.0f;
        ParticleSystem* system = add(d);
        director.runFor(c.seconds);
        EXPECT_EQ(system->particleCount(), c.expected) << c.rate << " per second for " << c.seconds << " s";
        // Otherwise the systems of earlier cases would go on running beside the next one.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, DurationEndsEmission) {
    ParticleDescription d = fx::stillEmitter(30, 1000);
    // Outlives the whole test, so an unchanged 30 at the end means no births, not births balanced
    // by deaths.
    d.lifespan = 10.0f;
    d.duration = 1.0f;
    ParticleSystem* system = add(d);
    // 59 frames are 59/60 s, just short of the duration; the next frame completes it.
    director.runFrames(59);
    EXPECT_TRUE(system->isActive());
    director.runFrames(1);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->particleCount(), 30u);
    director.runFor(1.0);
    EXPECT_EQ(system->particleCount(), 30u);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifespan) {
    ParticleDescription d = fx::stillEmitter(0, 1);
    d.lifespan = 0.5f;
    ParticleSystem* one = add(single(d));
    director.runFrames(30);  // born in the first frame, 29 frames old
    EXPECT_EQ(one->particleCount(), 1u);
    director.runFrames(1);
    EXPECT_EQ(one->particleCount(), 0u) << "gone in the frame its age reaches 0.5 s";

    // A hundred born together, living 1 ± 0.5 s.
    ParticleDescription spread = fx::stillEmitter(6000, 100);
    // 6000 per second for 1/60 s is 100 births, which fills the pool in a single frame.
    spread.duration = fx::kFrame;
    spread.lifespanVariance = 0.5f;
    ParticleSystem* many = add(spread);
    director.runFrames(1);
    EXPECT_EQ(many->particleCount(), 100u);
    // Now 30 frames in all, so the particles are 29 frames old, about 0.48 s.
    director.runFrames(29);
    EXPECT_EQ(many->particleCount(), 100u) << "none lives less than 0.5 s";
    // At 59 frames of age, close to the mean lifespan of 1 s, about half should be left. The
    // bounds are wide because the test sets no seed.
    director.runFrames(30);
    EXPECT_GT(many->particleCount(), 20u);
    EXPECT_LT(many->particleCount(), 80u);
    // Frame 91 brings the age to 90 frames, exactly the longest possible lifespan of 1.5 s.
    director.runFrames(31);
    EXPECT_EQ(many->particleCount(), 0u) << "none lives more than 1.5 s";
}

TEST_F(ParticleSystemTest, SpeedAngleAndGravityMoveParticles) {
    ParticleDescription d = fx::stillEmitter(0, 1);
    d.lifespan = 10.0f;
    d.angle = 90.0f;  // straight up
    d.speed = 100.0f;
    d.gravity = {40.0f, -200.0f};
    ParticleSystem* system = add(single(d), {100, 100});
    director.runFrames(1);
    EXPECT_EQ(onlyParticle(system), (Vec2{100, 100})) << "drawn at its birth place in its first frame";
    // x = 20 t², y = 100 t − 100 t²: at the top after 0.5 s, back at the start height after 1 s.
    director.runFor(0.5);
    // The tolerances leave room for stepwise integration, which can stray from the exact curve by
    // about ½ · a · t · dt: for a = 200 that is 0.8 after 0.5 s and 1.7 after 1 s.
    EXPECT_NEAR(onlyParticle(system).x, 105.0f, 1.0f);
    EXPECT_NEAR(onlyParticle(system).y, 125.0f, 2.0f);
    director.runFor(0.5);
    EXPECT_NEAR(onlyParticle(system).x, 120.0f, 1.0f);
    EXPECT_NEAR(onlyParticle(system).y, 100.0f, 2.5f);
}

TEST_F(ParticleSystemTest, RadialAndTangentialAccelerationsAreAboutTheBirthPlace) {
    // Born up to 10 points left or right of the emitter, at rest.
    ParticleDescription d = fx::stillEmitter(0, 1);
    d.lifespan = 10.0f;
    d.positionVariance = {10.0f, 0.0f};
    const struct { float radial, tangential; } cases[] = {{400.0f, 0.0f}, {0.0f, 400.0f}};
    for (const auto& c : cases) {
        d.radialAcceleration = c.radial;
        d.tangentialAcceleration = c.tangential;
        // With the emitter at the origin, a particle's world position is also its offset from the
        // emitter, which the length and turn checks below use directly.
        ParticleSystem* system = add(single(d), {0, 0});
        // Must come before the first frame, since the birth offset is drawn there.
        system->setSeed(5);
        director.runFrames(1);
        const Vec2 born = onlyParticle(system);
        // A particle born on the emitter would have no outward direction, and neither check below
        // would mean anything.
        ASSERT_GT(std::fabs(born.x), 1.0f) << "the seed puts the particle off the emitter";
        director.runFor(0.5);
        const Vec2 now = onlyParticle(system);
        if (c.radial > 0) {
            // Pushed straight away: about ½ · 400 · 0.5² = 50 points further out, on its line.
            EXPECT_NEAR(now.length() - born.length(), 50.0f, 3.0f);
            // Birth varies only in x, so a purely radial push has no y part.
            EXPECT_NEAR(now.y, 0.0f, 1e-3f);
        } else {
            // The cross product of the birth offset and the present one is positive when the
            // second lies counter-clockwise of the first: (5, 0) and (5, 3) give 15.
            EXPECT_GT(born.x * now.y - born.y * now.x, 0.0f) << "positive tangential turns counter-clockwise";
        }
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheEmitterWhileTheRadiusShrinks) {
    ParticleDescription d = fx::stillEmitter(0, 1);
    d.emitterMode = ParticleDescription::EmitterMode::Radius;
    d.startRadius = 50.0f;
    d.endRadius = 10.0f;
    d.rotatePerSecond = 90.0f;
    ParticleSystem* system = add(single(d), {100, 100});
    director.runFrames(1);
    // The circle starts at angle 0, so the particle is born startRadius to the right of the
    // emitter.
    EXPECT_NEAR(onlyParticle(system).x, 150.0f, 1e-3f);
    EXPECT_NEAR(onlyParticle(system).y, 100.0f, 1e-3f);
    director.runFor(0.5);  // 45 degrees on, radius 30
    // The radius runs from 50 to 10 over the lifespan, which this test leaves at stillEmitter's 1
    // s: halfway it is 50 − 40 · 0.5 = 30. At 45 degrees both offsets are 30 · √0.5, about 21.2.
    EXPECT_NEAR(onlyParticle(system).x, 100.0f + 30.0f * std::sqrt(0.5f), 0.1f);
    EXPECT_NEAR(onlyParticle(system).y, 100.0f + 30.0f * std::sqrt(0.5f), 0.1f);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhatCarriesLivingParticles) {
    using Type = ParticleDescription::PositionType;
    // Free particles stay where they are in the world, Relative ones move with the emitter's
    // parent but not with the emitter, and Grouped ones move with both.
    const struct {
        Type type;
        bool moveParent;  // else the emitter moves
        bool follows;
    } cases[] = {
        {Type::Free, false, false},   {Type::Free, true, false},    {Type::Relative, false, false},
        {Type::Relative, true, true}, {Type::Grouped, false, true}, {Type::Grouped, true, true},
    };
    for (const auto& c : cases) {
        ParticleDescription d = fx::stillEmitter(0, 1);
        d.lifespan = 10.0f;
        d.positionType = c.type;
        engine::Node* holder = engine::Node::create();
        holder->setPosition(50, 50);
        scene->addChild(holder);
        ParticleSystem* system = add(single(d), {100, 100}, holder);
        director.runFrames(1);
        EXPECT_EQ(onlyParticle(system), (Vec2{150, 150}));
        engine::Node* moved = c.moveParent ? holder : system;
        // The particle is already alive and has no speed of its own, so any change in its world
        // position comes from this move.
        moved->setPosition(moved->position() + Vec2{30, 0});
        director.runFrames(1);
        const Vec2 expected = c.follows ? Vec2{180, 150} : Vec2{150, 150};
        EXPECT_EQ(onlyParticle(system), expected)
            << "type " << int(c.type) << (c.moveParent ? ", parent moved" : ", emitter moved");
        holder->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, StopResetAndRemovalOnFinish) {
    ParticleDescription d = fx::stillEmitter(30, 100);
    d.lifespan = 0.5f;
    ParticleSystem* system = add(d);
    director.runFor(1.0);
    // 30 are born in this second, but each lives 0.5 s, so births and deaths balance at 30 · 0.5 =
    // 15.
    EXPECT_EQ(system->particleCount(), 15u);
    // Born every other frame and living 30 frames: the next two frames would see one die and one
    // born.
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    director.runFrames(2);
    EXPECT_EQ(system->particleCount(), 14u) << "the living ones run out, nothing new";
    director.runFor(0.5);
    EXPECT_EQ(system->particleCount(), 0u);
    EXPECT_EQ(system->parent(), scene) << "stays without auto-removal";

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    director.runFor(1.0);
    EXPECT_EQ(system->particleCount(), 15u);
    // The count is checked without running a frame, so the reset itself has to empty the pool.
    system->resetSystem();
    EXPECT_EQ(system->particleCount(), 0u) << "reset kills the living particles";

    ParticleDescription burst = fx::stillEmitter(30, 100);
    // Births end at 0.2 s and the last particle dies by about 0.5 s, so 0.4 s finds some alive and
    // 0.6 s finds none.
    burst.lifespan = 0.3f;
    burst.duration = 0.2f;
    ParticleSystem* finishing = add(burst);
    finishing->setAutoRemoveOnFinish(true);
    // Keeps the pointer valid after the scene drops the system; the count of 1 checked below is
    // this reference, given back at the end.
    finishing->retain();
    director.runFor(0.4);
    EXPECT_EQ(finishing->parent(), scene) << "particles still alive";
    director.runFor(0.2);
    EXPECT_EQ(finishing->parent(), nullptr);
    EXPECT_EQ(finishing->referenceCount(), 1u) << "the scene let it go";
    finishing->release();
}

TEST_F(ParticleSystemTest, TheSeedDecidesTheVariances) {
    // Ten frames ask for 100 births, so the pool of 50 is full, and the shortest lifespan of 0.5 s
    // is 30 frames, so none has died when the positions are read.
    ParticleDescription d = fx::stillEmitter(600, 50);
    d.angleVariance = 180.0f;
    d.speed = 50.0f;
    d.speedVariance = 40.0f;
    d.lifespanVariance = 0.5f;
    auto run = [&](std::uint32_t seed) {
        ParticleSystem* system = add(d);
        system->setSeed(seed);
        director.runFrames(10);
        std::vector<Vec2> where;
        // Positions are copied out while the system is still in the scene, as they are computed
        // through it.
        for (const auto& p : system->particles()) where.push_back(system->worldPositionOf(p));
        system->removeFromParent();
        return where;
    };
    const std::vector<Vec2> first = run(42);
    EXPECT_EQ(first.size(), 50u);
    // Compared exactly and in order: the same seed must repeat every position without any rounding
    // difference.
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(ParticleSystemTest, DrawsEachParticleAsASpunTintedSquare) {
    // Opaque white texels leave the colour to the particle's tint alone.
    std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const engine::RefPtr<engine::Texture2D> texture =
        engine::Texture2D::createWithData(white.data(), 4, 4, true);
    const struct {
        float spin;
        bool edgeCovered;    // pixel (36, 32): 4.5 points right of the centre
        bool cornerCovered;  // pixel (35, 35): 3.5 points right of and above it
    } cases[] = {{0.0f, false, true}, {45.0f, true, false}};
    // The square reaches 4 points from its centre. Pixel (36, 32) has its middle at offset (4.5,
    // 0.5), outside when upright; turned by 45 degrees the square covers |x| + |y| up to 4√2,
    // about 5.66, and 5 fits. Pixel (35, 35), at (3.5, 3.5), is inside when upright but sums to 7,
    // outside the turned square.
    for (const auto& c : cases) {
        ParticleDescription d = fx::stillEmitter(0, 1);
        d.lifespan = 10.0f;
        d.startSize = 8.0f;
        d.startColor = d.endColor = {1.0f, 0.0f, 0.0f, 0.5f};
        d.startSpin = d.endSpin = c.spin;
        ParticleSystem* system = ParticleSystem::createWithDescription(single(d), texture.get());
        system->setPosition(32, 32);
        scene->addChild(system);
        director.runFrames(1);

        engine::Renderer renderer;
        scene->visit(renderer, engine::AffineTransform::identity());
        // One command for the one system in the scene; a system left over from the previous case
        // would add its own.
        ASSERT_EQ(renderer.commands().size(), 1u);
        engine::RenderTarget target(64, 64, false);
        // A fully transparent background makes any nonzero alpha a sign that the particle covers
        // that pixel.
        target.clear({0, 0, 0, 0});
        engine::CpuBackend::shared().execute(renderer.commands(), target);

        // Half-transparent red on a premultiplied texture: premultiplied red at half coverage.
        const Color4B centre = target.pixelAt(32, 32);
        EXPECT_NEAR(centre.r, 128, 1);
        EXPECT_EQ(centre.g, 0);
        EXPECT_NEAR(centre.a, 128, 1);
        EXPECT_EQ(target.pixelAt(36, 32).a != 0, c.edgeCovered) << "spin " << c.spin;
        EXPECT_EQ(target.pixelAt(35, 35).a != 0, c.cornerCovered) << "spin " << c.spin;
        system->removeFromParent();
    }
}

}  // namespace
