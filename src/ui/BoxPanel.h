// The inside of a box over a screen (the parental gate, the grown-ups panel): a content layer at
// the box's origin and, on it, the light nine-slice panel in the middle of the screen. Free
// function; the box owns both as its children.
#pragma once
#include "engine/base/Geometry.h"

namespace eng {
class Layer;
class Node;
class Scale9Sprite;
} // namespace eng

// Adds the content layer to `box` and the panel of `size` to the content layer (both at z-order
// 10); false when either cannot be built.
bool addBoxPanel(eng::Node* box, eng::Size visible, eng::Size size, eng::Layer*& content, eng::Scale9Sprite*& panel);
