// Test fixture for the insects and the attack manager: the table fixture's running scene and
// frames, plus a frame of realistic size for every insect picture.
#pragma once
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "table/TableFixture.h"

namespace bugstest {

inline constexpr eng::Size ANT_BODY{30, 46};
inline constexpr eng::Size ANT_LEG{20, 12};
inline constexpr eng::Size LADYBUG_BODY{34, 40};
inline constexpr eng::Size LADYBUG_WING{26, 32};

class BugsTest : public tabletest::TableTest {
protected:
    void SetUp() override;
};

// The look (0..2) an insect was built with, read from its body's frame; -1 when none is found.
int lookOf(eng::Node* insect, const std::string& kind);

} // namespace bugstest
