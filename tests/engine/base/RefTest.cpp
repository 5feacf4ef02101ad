/*
 * Checks reference counts, the deferred releases of the autorelease pool and the RefPtr holder. A
 * probe object raises a counter in its destructor, which shows a destruction without touching the
 * dead object. The pool is a singleton, so the tests that use it drain it first to get rid of
 * leftovers.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"

namespace {

struct Probe : engine::Ref {
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }
    int* destroyed_;
};

TEST(RefTest, CountsAreExactAndLastReleaseDestroys) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    EXPECT_EQ(p->referenceCount(), 1u);
    p->retain();
    p->retain();
    EXPECT_EQ(p->referenceCount(), 3u);
    p->release();
    p->release();
    EXPECT_EQ(destroyed, 0);
    p->release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefTest, AutoreleasePoolReleasesOncePerAddAndKeepsRetainedObjects) {
    int destroyed = 0;
    auto& pool = engine::AutoreleasePool::instance();
    pool.drain();
    auto* kept = new Probe(&destroyed);
    auto* dropped = new Probe(&destroyed);
    kept->autorelease();
    dropped->autorelease();
    // Two references now; the drain gives back one, so kept survives with a count of 1 while
    // dropped goes from 1 to 0.
    kept->retain();
    EXPECT_TRUE(pool.contains(kept));
    pool.drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    EXPECT_FALSE(pool.contains(kept));
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    int destroyed = 0;
    struct Chained : Probe {
        Chained(int* d, Probe* n) : Probe(d), next(n) {}
        // Runs in the middle of the first drain and adds to the pool being emptied, so the pool
        // must cope with growing while it drains.
        ~Chained() override { next->autorelease(); }
        Probe* next;
    };
    auto& pool = engine::AutoreleasePool::instance();
    pool.drain();
    auto* tail = new Probe(&destroyed);
    (new Chained(&destroyed, tail))->autorelease();
    pool.drain();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(pool.size(), 1u);
    pool.drain();
    EXPECT_EQ(destroyed, 2);
}

TEST(RefTest, RefPtrRetainsAndReleases) {
    int destroyed = 0;
    auto* p = new Probe(&destroyed);
    {
        engine::RefPtr<Probe> a(p);
        EXPECT_EQ(p->referenceCount(), 2u);
        engine::RefPtr<Probe> b = a;
        EXPECT_EQ(p->referenceCount(), 3u);
        // A move passes the reference on: a and c hold one each and the test its own, which makes
        // 3.
        engine::RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(p->referenceCount(), 3u);
        a = p;  // self-assignment of the same object keeps the count
        EXPECT_EQ(p->referenceCount(), 3u);
    }
    EXPECT_EQ(p->referenceCount(), 1u);
    p->release();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
