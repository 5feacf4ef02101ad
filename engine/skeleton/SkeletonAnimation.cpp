// The skeleton node: creation from files, playing, and one textured quad per shown attachment.
#include "engine/skeleton/SkeletonAnimation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonDataCache.h"

namespace engine {
namespace {

std::uint8_t toByte(float unit) {
    // Clamping has to come before the cast, since a byte keeps only the low eight bits: 1.2 would
    // round to 306 and wrap to 50, turning a too-bright channel dark.
    float clamped = unit < 0.0f ? 0.0f : (unit > 1.0f ? 1.0f : unit);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.0f));
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::create(const std::string& skeletonFile, const std::string& atlasFile,
                                             float scale) {
    return createAutoreleased<SkeletonAnimation>(skeletonFile, atlasFile, scale);
}

// The pose and the animation state are built only after the data and every page texture have
// loaded. The other methods dereference both without a check, so they need an init that returned
// true.
bool SkeletonAnimation::init(const std::string& skeletonFile, const std::string& atlasFile, float scale) {
    if (!Node::init()) return false;
    std::shared_ptr<const SkeletonData> data =
        SkeletonDataCache::instance().load(skeletonFile, atlasFile, scale);
    if (!data) return false;
    for (const AtlasPage& page : data->atlas->pages()) {
        Texture2D* texture = TextureCache::instance().addImage(page.path);
        if (!texture) {
            logWarning("SKEL: %s: cannot load page image '%s'", atlasFile.c_str(), page.path.c_str());
            return false;
        }
        // Pushed in atlas page order, because draw() picks the texture with the region's page
        // index.
        pages_.emplace_back(texture);
    }
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    scheduleUpdate();
    return true;
}

const TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const TrackEntry* entry = state_->setAnimation(trackIndex, name, loop);
    // Posing here keeps a draw that comes before the next update from showing the old animation's
    // pose. A null entry leaves the pose untouched.
    if (entry) state_->apply(*skeleton_);
    return entry;
}

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return skeleton_->data().findAnimation(name);
}

void SkeletonAnimation::setTrackCompleteListener(AnimationState::CompleteListener listener) {
    state_->setCompleteListener(std::move(listener));
}

Rect SkeletonAnimation::boundingBox() const { return nodeToParentTransform().apply(skeleton_->bounds()); }

void SkeletonAnimation::update(float dt) {
    RefPtr<SkeletonAnimation> keepAlive(this);  // a completion listener may remove this node
    state_->update(dt);
    state_->apply(*skeleton_);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B tint = displayedColor();
    const SkeletonColor nodeColor{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f,
                                  displayedOpacity() / 255.0f};
    const std::vector<Bone>& bones = skeleton_->bones();
    const std::vector<AtlasPage>& atlasPages = skeleton_->data().atlas->pages();
    for (int slotIndex : skeleton_->drawOrder()) {
        const Slot& slot = skeleton_->slots()[static_cast<std::size_t>(slotIndex)];
        const RegionAttachment* attachment = slot.attachment;
        if (!attachment) continue;
        // Node, slot and attachment colours multiply channel by channel: opacity 128 with a slot
        // alpha of 0.5 gives about 0.251, which toByte() turns into 64.
        const SkeletonColor color = nodeColor * slot.color * attachment->color();
        // With zero alpha neither blend mode would change the target, as premultiplied colours are
        // scaled to zero too.
        if (color.a <= 0.0f) continue;

        const auto page = static_cast<std::size_t>(attachment->region().page);
        const Texture2D* texture = pages_[page].get();
        // Pages marked premultiplied in the atlas hold premultiplied colours whatever the loader did.
        const bool premultiplied = texture->hasPremultipliedAlpha() || atlasPages[page].premultipliedAlpha;
        // Premultiplied texels already contain their own alpha, so the tint must carry its alpha
        // in the colour channels as well. White at alpha 0.251 is sent as (64, 64, 64, 64) for
        // such a page, and as (255, 255, 255, 64) for a straight one.
        const float rgbScale = premultiplied ? color.a : 1.0f;
        const Color4B drawColor{toByte(color.r * rgbScale), toByte(color.g * rgbScale),
                                toByte(color.b * rgbScale), toByte(color.a)};

        const AffineTransform& bone = bones[static_cast<std::size_t>(slot.data->bone)].world;
        const RegionAttachment::Quad positions = attachment->worldVertices(bone);
        const RegionAttachment::Quad& uvs = attachment->uvs();
        DrawVertex corners[4];
        // Positions and texture coordinates share the Corner order, so index i pairs them. Each
        // corner has gone from bone to skeleton space above and goes on to world space here.
        for (std::size_t i = 0; i < 4; ++i) corners[i] = {nodeToWorld.apply(positions[i]), uvs[i]};
        renderer.drawQuad(texture, corners, drawColor,
                          premultiplied ? BlendFunc::premultiplied() : BlendFunc::straight());
    }
}

}  // namespace engine
