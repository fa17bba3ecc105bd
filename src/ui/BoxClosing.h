// How the boxes over a screen (the parental gate, the consent box, the grown-ups panel) close:
// the dimming behind fades out after 0.2 s while the box's content shrinks back to half its
// size and hides. Free function; owns nothing.
#pragma once
#include <functional>

namespace eng {
class Node;
} // namespace eng

// Replaces whatever `dimming` and `content` were doing; `closed` runs once the content is hidden.
void closeBox(eng::Node* dimming, eng::Node* content, std::function<void()> closed);
