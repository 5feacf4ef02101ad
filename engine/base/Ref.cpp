#include "engine/base/Ref.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    QZ_ASSERT_ENGINE_THREAD("retain");
    QZ_ASSERT(refCount_ > 0, "retain of an object that was already freed");
    ++refCount_;
}

void Ref::release() {
    QZ_ASSERT_ENGINE_THREAD("release");
    QZ_ASSERT(refCount_ > 0, "release of an object that was already freed");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    QZ_ASSERT_ENGINE_THREAD("autorelease");
    AutoreleasePool::instance().add(this);
    return this;
}


void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease others; those land in the fresh
    // list and are released by the next drain, never while we iterate.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
