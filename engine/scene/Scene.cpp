#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    _ignoreAnchor = true;
    _anchorPoint = {0.5f, 0.5f};
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace eng
