/*
 * Builds scenes whose size is read from the Director during init, so launch sets the design
 * resolution first.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    return autoreleaseIfBuilt(scene, scene->init());
}

bool Scene::init() {
    _ignoreAnchor = true;
    _anchorPoint = {0.5f, 0.5f};
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace eng
