// ParticleSystem: a node that emits, moves and draws particles as described by a particle
// description file (see ParticleDescription.h and docs/particles.md).
//
// The simulation runs in the node's scheduled update, so it advances by the fixed frame time and
// only while the node is on stage. Each frame, living particles age and move first, then the
// emitter adds new ones; a particle born in a frame is drawn at its birth place in that frame and
// is gone in the frame its age reaches its life. Every particle is drawn as one square textured
// quad, scaled, spun and coloured. Random variances come from the system's own seedable
// generator, so a seeded system repeats itself exactly.
//
// The emitter point is the node's anchor point (its position in the parent); the files'
// sourcePosition keys are not used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/nodes/ParticleDescription.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 offset;  // from the birth origin, in the emitter's units
        Vec2 origin;  // the emitter point at birth: world, parent or node space by position type
        ParticleColor color, deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float spin = 0.0f, deltaSpin = 0.0f;
        float life = 0.0f;  // seconds left
        // Gravity mode.
        Vec2 velocity;
        float radialAcceleration = 0.0f, tangentialAcceleration = 0.0f;
        // Radius mode.
        float angle = 0.0f, degreesPerSecond = 0.0f, radius = 0.0f, deltaRadius = 0.0f;
    };

    // nullptr, with a "PARTICLE:" line, when the description or its texture cannot be loaded.
    static ParticleSystem* create(const std::string& descriptionFile);
    // `texture` may be null: particles are then drawn as solid squares.
    static ParticleSystem* createWithDescription(const ParticleDescription& description, Texture2D* texture);

    using Node::init;
    bool init(const ParticleDescription& description, Texture2D* texture);
    ParticleSystem() = default;

    // Emission: stop lets the living particles run out; reset kills them and starts afresh.
    void stopSystem();
    void resetSystem();
    // Emitting (not stopped and still within its duration).
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where the particle is drawn, in world space.
    Vec2 worldPositionOf(const Particle& particle) const;

    // Removes the node from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool enabled) { autoRemoveOnFinish_ = enabled; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setSeed(std::uint32_t seed);

    const ParticleDescription& description() const { return description_; }
    Texture2D* texture() const { return texture_.get(); }
    // The blend function draws use: the file's, adapted to the texture's alpha form.
    BlendFunc blendFunc() const { return blend_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ~ParticleSystem() override = default;

private:
    // Uniform in -1 … 1.
    float random11();
    float vary(float base, float variance) { return base + variance * random11(); }
    void emit(int count);
    void initParticle(Particle& particle);
    bool advance(Particle& particle, float dt) const;
    AffineTransform originToWorld(const AffineTransform& nodeToWorld) const;

    ParticleDescription description_;
    RefPtr<Texture2D> texture_;
    BlendFunc blend_;
    bool premultiplyColors_ = false;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0.0;
    double emitBacklog_ = 0.0;  // particles owed by the emission rate, fractional
    std::uint32_t randomState_ = 1;
};

}  // namespace engine
