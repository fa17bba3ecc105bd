// The root of what is on screen. Sized to the visible area; placed by its origin.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace eng
