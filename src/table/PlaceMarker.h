// The pulsing place marker that every table item shows where a carried item may be dropped:
// free functions building and acting on the item's marker node. They own nothing; the item owns its marker.
#pragma once
#include <cstdint>

namespace eng {
class Node;
class Sprite;
} // namespace eng

// Gives `item` its marker: "shadow.png", invisible at restScale, at the item's origin at
// z-order 1; the item takes the marker's size with its anchor at the origin. Null (and the
// item unchanged) when the frame is missing.
eng::Sprite* addPlaceMarker(eng::Node* item, float restScale);

// Replaces whatever the marker was doing by an endless pulse between restScale + 0.05 and
// restScale (0.5 s each way), shown at `opacity`.
void pulsePlaceMarker(eng::Node* marker, uint8_t opacity, float restScale);
// Stops the pulse and leaves the marker invisible at its rest scale.
void restPlaceMarker(eng::Node* marker, float restScale);
