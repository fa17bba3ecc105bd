// Fitting a label's text into a box of its parent's space, in any language: the words wrap at
// the box's width, and where the longest word is wider than the box, or the wrapped lines taller
// than it, the scale comes down until they fit. Hard line breaks in the text stay. Works on the
// label's scale and line width only; where the label sits is the caller's.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"

namespace eng {

// Below this share of the wanted scale text is no longer readable; it stops shrinking there.
inline constexpr float MIN_FIT_SCALE = 0.4f;

// Sets the label's scale (at most `scale`) and line width so that its text fits `box`.
// Returns the scale chosen.
float fitLabel(Label& label, Size box, float scale);

// The width of the widest word (text between spaces and line breaks) at scale 1.
float widestWordWidth(const Label& label);

// Where the glyphs lie in the label's own space: the union of their quads (ink, accents
// included); zero size for a label without glyphs.
Rect inkBounds(const Label& label);

} // namespace eng
