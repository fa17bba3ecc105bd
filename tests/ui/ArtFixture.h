// Test fixture for the UI kit and the result box: the table fixture's running scene (null
// renderer, fixed 1/60 s frames) with the game's built sprite sheets and bitmap fonts, so
// pictures have their real sizes, and a count of the sound effects played.
#pragma once
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "table/TableFixture.h"

namespace uitest {

class ArtTest : public tabletest::TableTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // How many times `file` ("buttonclick.mp3") was played since SetUp.
    int played(const std::string& file) const;

    std::unique_ptr<eng::LogCapture> _log;
};

} // namespace uitest
