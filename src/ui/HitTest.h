// The hit test of every screen: a node's box, which lies in its parent's space, against a
// scene point taken into the space of the node's owner. Owns nothing.
#pragma once

#include "engine/scene/Node.h"

// False when either node is missing.
inline bool hitTest(const eng::Node* owner, const eng::Node* node, eng::Point scenePoint) {
    return owner && node && node->getBoundingBox().containsPoint(owner->convertToNodeSpace(scenePoint));
}
