// Intrusive reference counting and the autorelease pool that the Director drains at the end
// of every frame: a factory's object that nobody retained by then is destroyed.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++_referenceCount; }
    // Deletes the object when the last reference goes.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object) { _objects.push_back(object); }
    // Releases everything added so far; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
    std::vector<Ref*> _draining;
};

// The last step of a factory: the built object handed to the current pool, or nullptr with the
// half-built object destroyed.
template <class T>
T* autoreleaseIfBuilt(T* object, bool built) {
    if (!built) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Holds one reference for as long as it lives (for owners outside the node tree).
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* p) : _p(p) {
        if (_p) _p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr& operator=(const RefPtr& o) {
        if (this != &o) reset(o._p);
        return *this;
    }
    ~RefPtr() {
        if (_p) _p->release();
    }
    void reset(T* p = nullptr) {
        if (p) p->retain();
        if (_p) _p->release();
        _p = p;
    }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    explicit operator bool() const { return _p != nullptr; }

private:
    T* _p = nullptr;
};

} // namespace eng
