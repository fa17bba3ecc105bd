/*
 * Measures a Point as a vector: (3, 4) has length 5.
 */
#include "engine/base/Geometry.h"

#include <cmath>

namespace eng {

float Point::length() const { return std::sqrt(x * x + y * y); }

} // namespace eng
