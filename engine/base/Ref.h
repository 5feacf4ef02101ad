// Intrusive reference counting for every engine object.
//
// An object starts with a count of 1, owned by whoever created it. `create` functions hand the
// object to the current autorelease pool, which releases it at the end of the frame unless someone
// retained it meanwhile (a parent node, a running action, a member RefPtr).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when the count reaches zero.
    void release();
    // Schedules one release for the end of the current frame; returns this for chaining.
    Ref* autorelease();
    std::uint32_t referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    std::uint32_t refCount_ = 1;
};

// The pool of pending releases. The director drains it at the end of every frame; code outside the
// frame loop (tests, start-up) may drain it by hand.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    // Releases every object added so far, once per add.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Allocates, initialises with `init(args...)` and autoreleases; nullptr when init fails.
// T needs a public default constructor; destructors stay protected so only release() deletes.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// A retaining pointer for members that keep an engine object alive.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : ptr_(object) { if (ptr_) ptr_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* object) {
        if (object) object->retain();
        T* old = ptr_;
        ptr_ = object;
        if (old) old->release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.ptr_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = ptr_;
            ptr_ = other.ptr_;
            other.ptr_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }

    void reset() { *this = static_cast<T*>(nullptr); }
    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    bool operator==(const T* other) const { return ptr_ == other; }
    bool operator!=(const T* other) const { return ptr_ != other; }

private:
    T* ptr_ = nullptr;
};

}  // namespace engine
