// SkeletonAnimation: the scene-graph node that shows a skeleton and plays its animations.
//
// Created from a skeleton file and its atlas (names resolved through the file search) with a
// scale for the skeleton's lengths. The parsed files are shared through SkeletonDataCache; each
// atlas page is the texture cache's texture for the page's full path, taken at creation, so a
// caller that rewrites a page removes that texture from the cache and creates a new node.
//
// The skeleton's origin sits at the node's position; the node's own transform, colour and
// opacity apply on top of the bones, slot colours and attachment colours. Animations advance in
// the node's scheduled update (track 0 only; see AnimationState).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/render/Texture2D.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

class SkeletonAnimation : public Node {
public:
    // Null, with a "SKEL:" line, when a file is missing or malformed or a page image cannot be read.
    static SkeletonAnimation* create(const std::string& skeletonFile, const std::string& atlasFile,
                                     float scale = 1.0f);

    using Node::init;
    bool init(const std::string& skeletonFile, const std::string& atlasFile, float scale);

    // Starts the named animation from its first frame and shows that frame at once. Null (and the
    // current animation keeps playing) when the skeleton has no such animation.
    const TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
    const Animation* findAnimation(const std::string& name) const;
    // Null before the first setAnimation.
    const TrackEntry* currentEntry() const { return state_->current(); }
    // Called each time a loop completes and when a non-looping animation ends.
    void setTrackCompleteListener(AnimationState::CompleteListener listener);

    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }

    // The shown attachments' bounds in the parent's space (the node has no content size of its own).
    Rect boundingBox() const override;

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    SkeletonAnimation() = default;

protected:
    ~SkeletonAnimation() override = default;

private:
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<RefPtr<Texture2D>> pages_;  // by atlas page index
};

}  // namespace engine
