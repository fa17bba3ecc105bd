// The one object of a node class that a scene has: T::getInstance() builds it on first use
// (two-phase, autoreleased: the scene that adds it keeps it as a child) and its destruction
// forgets it, so the next scene builds a fresh one. Owns nothing: _instance does not retain.
//
//     class Sky : public eng::Layer, public eng::PerSceneInstance<Sky> {
//         friend class eng::PerSceneInstance<Sky>;  // for the private constructor
//         ...
//     };
#pragma once
#include "engine/base/Ref.h"

namespace eng {

template <class T>
class PerSceneInstance {
public:
    PerSceneInstance(const PerSceneInstance&) = delete;
    PerSceneInstance& operator=(const PerSceneInstance&) = delete;

    // The scene's object, built on first use; nullptr when it cannot be built.
    static T* getInstance() {
        if (_instance) return _instance;
        T* built = new T();
        _instance = autoreleaseIfBuilt(built, built->init());
        return _instance;
    }

protected:
    PerSceneInstance() = default;
    ~PerSceneInstance() {
        if (_instance && static_cast<PerSceneInstance*>(_instance) == this) _instance = nullptr;
    }

    static inline T* _instance = nullptr;
};

} // namespace eng
