// ParticleSystem: texture loading, emission, the per-frame simulation and drawing.
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Life left below this counts as none: float steps of 1/60 s never sum to a lifespan exactly.
constexpr float kLifeSlack = 1e-5f;
// Slack on owed emissions, so that 60 frames at 30 per second make exactly 30 particles.
constexpr double kEmitSlack = 1e-6;

// The argument order matters for NaN: max(0, NaN) yields 0, so toByte always rounds a finite
// number.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
std::uint8_t toByte(float fraction) {
    return static_cast<std::uint8_t>(std::lround(clamp01(fraction) * 255.0f));
}

ParticleColor operator-(ParticleColor a, ParticleColor b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

ParticleColor scaled(ParticleColor c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

// The file's texture next to the description (else through the file search), else its embedded
// image, shared through the texture cache.
Texture2D* loadParticleTexture(const ParticleDescription& d) {
    FileUtils& files = FileUtils::instance();
    TextureCache& cache = TextureCache::instance();
    if (!d.textureFileName.empty()) {
        std::string name = d.textureFileName;
        // A relative name is first tried in the description's folder: "fx/fire.plist" with
        // "spark.png" gives "fx/spark.png". Without a slash in the path the prefix is empty. If
        // nothing is there, the name stays as written for the check below.
        if (!FileUtils::isAbsolutePath(name)) {
            const std::size_t slash = d.file.rfind('/');
            const std::string beside = d.file.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
            if (files.isFileExist(beside)) name = beside;
        }
        if (files.isFileExist(name)) {
            // A file that exists but does not load falls through to the embedded image instead of
            // failing at once.
            if (Texture2D* texture = cache.addImage(name)) return texture;
        }
    }
    if (!d.texturePng.empty()) {
        // The key is built from the description's path, so further systems made from the same file
        // find the cached texture and skip decoding the image again.
        const std::string key = d.file + "#textureImageData";
        if (Texture2D* cached = cache.getTextureForKey(key)) return cached;
        Image* image = new Image();
        Texture2D* texture = nullptr;
        if (image->initWithImageData(d.texturePng.data(), d.texturePng.size()))
            texture = cache.addImage(image, key);
        // Runs whether or not the image decoded, giving up the reference that came with new.
        image->release();
        if (texture) return texture;
    }
    logWarning("PARTICLE: %s: cannot load its texture \"%s\"", d.file.c_str(), d.textureFileName.c_str());
    return nullptr;
}

}  // namespace

// ============================================================================================
// Creation
// ============================================================================================

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    // Returns null if either the description or its texture cannot be loaded; both steps log the
    // reason themselves.
    ParticleDescription description;
    if (!loadParticleDescription(descriptionFile, description)) return nullptr;
    Texture2D* texture = loadParticleTexture(description);
    if (!texture) return nullptr;
    return createWithDescription(description, texture);
}

ParticleSystem* ParticleSystem::createWithDescription(const ParticleDescription& description,
                                                      Texture2D* texture) {
    return createAutoreleased<ParticleSystem>(description, texture);
}

bool ParticleSystem::init(const ParticleDescription& description, Texture2D* texture) {
    QZ_ASSERT(description.maxParticles >= 1 && description.maxParticles <= ParticleDescription::kMaxParticles,
              "a particle system needs a pool of 1 … kMaxParticles particles");
    if (!Node::init()) return false;
    description_ = description;
    // Only the member copy drops the PNG bytes; the caller's description keeps its own.
    description_.texturePng.clear();  // the texture holds the pixels now
    texture_ = texture;
    // Files are authored for straight-alpha textures. A premultiplied texture already carries
    // alpha in its colours, so the vertex colour is premultiplied too and a source factor of
    // source alpha becomes one; the result matches the straight texture drawn as authored.
    premultiplyColors_ = texture != nullptr && texture->hasPremultipliedAlpha();
    blend_ = description.blend;
    // Only source alpha is replaced. A texel of colour 0.8 and alpha 0.5 adds 0.8 * 0.5 = 0.4 when
    // straight; premultiplied it already stores 0.4, and applying alpha again would darken it to
    // 0.2.
    if (premultiplyColors_ && blend_.src == BlendFactor::SrcAlpha) blend_.src = BlendFactor::One;
    // Reserved to the full pool size, and update caps emission at the free room, so adding
    // particles does not reallocate during play.
    particles_.reserve(static_cast<std::size_t>(description.maxParticles));
    scheduleUpdate();
    return true;
}

// ============================================================================================
// Emission control and randomness
// ============================================================================================

void ParticleSystem::stopSystem() {
    // Ends emission only: living particles go on until their life runs out. Clearing the backlog
    // drops any fraction of a particle still owed.
    active_ = false;
    emitBacklog_ = 0.0;
}

void ParticleSystem::resetSystem() {
    // Starts over with an empty pool and a fresh duration. The random state is kept, so a restart
    // differs from the first run unless setSeed is called as well.
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0;
    emitBacklog_ = 0.0;
}

void ParticleSystem::setSeed(std::uint32_t seed) { randomState_ = seed; }

float ParticleSystem::random11() {
    // A 32-bit mix of a Weyl sequence: cheap, any seed is good, and the same on every platform.
    std::uint32_t z = (randomState_ += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    // The top 24 bits fit a float exactly, giving values from -1 up to but not including 1: 0 maps
    // to -1, 8388608 to 0 and 16777215 to just under 1.
    return static_cast<float>(z >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// ============================================================================================
// Simulation
// ============================================================================================

void ParticleSystem::update(float dt) {
    // Existing particles move before new ones are emitted, so newborns are first drawn at their
    // birth position and slots freed in this frame can be reused at once.
    for (std::size_t i = 0; i < particles_.size();) {
        if (advance(particles_[i], dt)) {
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but changes the
            // drawing order. The index stays put because the particle moved here has not been
            // advanced yet.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Fractions carry over between frames: at 30 per second and steps of 1/60 s, each frame
        // adds 0.5, so every second frame emits one particle.
        emitBacklog_ += static_cast<double>(description_.emissionRate) * dt;
        const double due = std::floor(emitBacklog_ + kEmitSlack);
        // The full amount is subtracted even if the pool cannot take it: with 5 due and room for
        // 2, two are emitted and three are lost. Taking the minimum as doubles, before the cast,
        // keeps a huge amount from overflowing int.
        emitBacklog_ -= due;
        const int room = description_.maxParticles - static_cast<int>(particles_.size());
        // A full pool drops what it owes, so that it does not burst when particles die.
        emit(static_cast<int>(std::min(due, static_cast<double>(room))));
        // Checked after emitting, so a duration of 0 still releases what the first frame owes. A
        // negative duration never stops by itself.
        if (description_.duration >= 0.0f && elapsed_ + kEmitSlack >= description_.duration) stopSystem();
    }
    // Last: removal may free this node.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && parent()) removeFromParent();
}

// The count is an upper limit: a particle whose varied life comes out at zero or below is dropped,
// not drawn again.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle particle;
        initParticle(particle);
        if (particle.life > 0.0f) particles_.push_back(particle);
    }
}

void ParticleSystem::initParticle(Particle& p) {
    const ParticleDescription& d = description_;
    p.life = vary(d.lifespan, d.lifespanVariance);
    // Returns before the division below; emit discards such a particle, so its other fields do not
    // matter.
    if (p.life <= 0.0f) return;
    const float inverseLife = 1.0f / p.life;

    // The origin is stored in the space that should carry the particle: world, parent or the node
    // itself. originToWorld must undo exactly this choice, so change both switches together.
    const Vec2 emitter = anchorPointInPoints();
    switch (d.positionType) {
        case ParticleDescription::PositionType::Free:
            p.origin = nodeToWorldTransform().apply(emitter);
            break;
        case ParticleDescription::PositionType::Relative:
            p.origin = nodeToParentTransform().apply(emitter);
            break;
        case ParticleDescription::PositionType::Grouped:
            p.origin = emitter;
            break;
    }
    // Kept apart from the origin and measured along the node's own axes. Drawing maps it with the
    // current node transform, so turning or scaling the node affects living particles even in Free
    // mode.
    p.offset = {vary(0.0f, d.positionVariance.x), vary(0.0f, d.positionVariance.y)};

    auto varyColor = [this](ParticleColor base, ParticleColor variance) {
        return ParticleColor{clamp01(vary(base.r, variance.r)), clamp01(vary(base.g, variance.g)),
                             clamp01(vary(base.b, variance.b)), clamp01(vary(base.a, variance.a))};
    };
    p.color = varyColor(d.startColor, d.startColorVariance);
    // Both ends are clamped before subtracting, so the fade stays within 0 … 1. Red going from 1
    // to 0 over 2 seconds changes by -0.5 per second.
    p.deltaColor = scaled(varyColor(d.endColor, d.endColorVariance) - p.color, inverseLife);

    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // The exact comparison works because -1 is a marker, not a measured size; other negative
    // results are clamped to 0. From 20 to 4 over 2 seconds the size changes by -8 per second.
    const float endSize = d.endSize == ParticleDescription::kSameAsStartSize
                              ? p.size
                              : std::max(0.0f, vary(d.endSize, d.endSizeVariance));
    p.deltaSize = (endSize - p.size) * inverseLife;
    p.spin = vary(d.startSpin, d.startSpinVariance);
    p.deltaSpin = (vary(d.endSpin, d.endSpinVariance) - p.spin) * inverseLife;

    const float angle = vary(d.angle, d.angleVariance);
    if (d.emitterMode == ParticleDescription::EmitterMode::Gravity) {
        const float speed = vary(d.speed, d.speedVariance);
        const float radians = degreesToRadians(angle);
        p.velocity = Vec2{std::cos(radians), std::sin(radians)} * speed;
        p.radialAcceleration = vary(d.radialAcceleration, d.radialAccelerationVariance);
        p.tangentialAcceleration = vary(d.tangentialAcceleration, d.tangentialAccelerationVariance);
    } else {
        // Born on its circle; the position variance does not apply.
        p.angle = angle;
        p.radius = std::max(0.0f, vary(d.startRadius, d.startRadiusVariance));
        // The end radius is not clamped: from 10 to -10 over 2 seconds the radius shrinks by 10
        // per second, reaches 0 halfway and is held there by advance.
        p.deltaRadius = (vary(d.endRadius, d.endRadiusVariance) - p.radius) * inverseLife;
        p.degreesPerSecond = vary(d.rotatePerSecond, d.rotatePerSecondVariance);
        const float radians = degreesToRadians(p.angle);
        // Replaces the offset drawn from the position variance above. Angle 90 and radius 50 place
        // the particle 50 points above the emitter in the node's axes.
        p.offset = Vec2{std::cos(radians), std::sin(radians)} * p.radius;
    }
}

// Returns false once the particle is spent, leaving its removal to update. Each rate is multiplied
// by dt, so the values approach their end settings as life runs out.
bool ParticleSystem::advance(Particle& p, float dt) const {
    p.life -= dt;
    if (p.life <= kLifeSlack) return false;
    if (description_.emitterMode == ParticleDescription::EmitterMode::Gravity) {
        // Radial points away from the birth origin; tangential a quarter turn counter-clockwise of it.
        const Vec2 radial = p.offset.normalized();
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration =
            radial * p.radialAcceleration + tangential * p.tangentialAcceleration + description_.gravity;
        // Velocity changes first and the new one moves the particle. From rest, with gravity -100
        // and dt 0.1, the velocity becomes -10 and the offset -1 in the same step; swapping the
        // lines would leave the offset at 0.
        p.velocity += acceleration * dt;
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        // Stops at the centre, because a negative radius would carry the particle out again on the
        // opposite side.
        p.radius = std::max(0.0f, p.radius + p.deltaRadius * dt);
        const float radians = degreesToRadians(p.angle);
        p.offset = Vec2{std::cos(radians), std::sin(radians)} * p.radius;
    }
    // Not clamped here; rounding may push a channel slightly outside 0 … 1, and draw clamps it
    // before use.
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.spin += p.deltaSpin * dt;
    return true;
}

// ============================================================================================
// Drawing
// ============================================================================================

AffineTransform ParticleSystem::originToWorld(const AffineTransform& nodeToWorld) const {
    switch (description_.positionType) {
        case ParticleDescription::PositionType::Free:
            return AffineTransform::identity();
        case ParticleDescription::PositionType::Relative:
            // nodeToWorld is the parent's world transform times nodeToParent, so multiplying by
            // the inverse leaves the parent's part alone. That is the space in which initParticle
            // stored a Relative origin.
            return nodeToWorld * nodeToParentTransform().inverse();
        case ParticleDescription::PositionType::Grouped:
            break;
    }
    return nodeToWorld;
}

Vec2 ParticleSystem::worldPositionOf(const Particle& particle) const {
    const AffineTransform toWorld = nodeToWorldTransform();
    // The same sum gives the centre in draw; keep the two alike so that reported and drawn
    // positions agree.
    return originToWorld(toWorld).apply(particle.origin) + toWorld.applyToVector(particle.offset);
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty()) return;
    const AffineTransform originMap = originToWorld(nodeToWorld);
    const float opacity = displayedOpacity() / 255.0f;
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        if (half <= 0.0f) continue;
        const Vec2 centre = originMap.apply(p.origin) + nodeToWorld.applyToVector(p.offset);
        // Spin is clockwise, like node rotation.
        const float radians = -degreesToRadians(p.spin);
        // The half size is folded into the rotation. With half 8 and a spin of 90, co is 0 and si
        // is -8, so the top-left corner (-1, 1) lands at (8, 8), the top right: a clockwise
        // quarter turn.
        const float co = std::cos(radians) * half, si = std::sin(radians) * half;
        auto corner = [&](float x, float y) {
            return centre + nodeToWorld.applyToVector({x * co - y * si, x * si + y * co});
        };
        // Texture row 0 holds the image's top row, so the top corners take v = 0.
        const DrawVertex corners[4] = {{corner(-1, -1), {0, 1}},
                                       {corner(1, -1), {1, 1}},
                                       {corner(1, 1), {1, 0}},
                                       {corner(-1, 1), {0, 0}}};
        const float alpha = clamp01(p.color.a) * opacity;
        // The tint includes the node's opacity, so with premultiplied colours a fading node dims
        // its colour along with its alpha. Red 1 at alpha 0.4 and full opacity is sent as 102 when
        // premultiplied and as 255 when straight; alpha is 102 in both cases.
        const float tint = premultiplyColors_ ? alpha : 1.0f;
        const Color4B color{toByte(clamp01(p.color.r) * tint), toByte(clamp01(p.color.g) * tint),
                            toByte(clamp01(p.color.b) * tint), toByte(alpha)};
        renderer.drawQuad(texture_.get(), corners, color, blend_);
    }
}

}  // namespace engine
