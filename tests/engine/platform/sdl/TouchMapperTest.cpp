/*
 * Checks how TouchMapper turns SDL mouse and finger events into touches with small ids and scene
 * coordinates. A test sets the geometry, maps events one at a time and compares the text that
 * describe makes of the result. The mapper remembers which pointers are down between calls, so the
 * order of the events matters. A move or release counts only when its press began a touch, and
 * activeCount shows whether any are left.
 */
#include <gtest/gtest.h>

#include "engine/platform/sdl/TouchMapper.h"

using namespace eng;
using eng::sdl::TouchEvent;
using eng::sdl::TouchMapper;

namespace {

// The which argument names the device: 0 stands for a real mouse here, SDL_TOUCH_MOUSEID for mouse
// events SDL makes from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1 with y running down, unlike
// the mouse's window points. The device id is the same for all, so fingers differ by fingerId
// alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A 480 x 854 window showing 320 x 569.33 units (fixed width).
TouchMapper makeMapper() {
    TouchMapper m;
    m.setGeometry({{480, 854}, {480, 854}, {0, 0, 480, 854}, 320});
    return m;
}

std::string describe(const std::optional<TouchEvent>& e) {
    if (!e) return "none";
    // Indexed by the numeric value of the phase, so the names must stay in the order of
    // TouchPhase.
    static const char* names[] = {"began", "moved", "ended", "cancelled"};
    std::string s = names[static_cast<int>(e->phase)];
    for (const auto& [id, p] : e->touches) {
        s += ' ';
        s += std::to_string(id);
        s += '@';
        // Adding a half before the cut rounds to the nearest unit. The window's centre has y =
        // (854 - 427) * 320 / 480 = 284.67, which prints as 285.
        s += std::to_string(static_cast<int>(p.x + 0.5f));
        s += ',';
        s += std::to_string(static_cast<int>(p.y + 0.5f));
    }
    return s;
}

TEST(TouchMapperTest, MapsMouseAndFingersToTouchesInSceneCoordinates) {
    struct Step {
        SDL_Event event;
        const char* expected;
    };
    // Ids are reused: the mouse takes 0 and finger 100 takes 1. The mouse's release frees 0 for
    // finger 200, while finger 100 keeps 1 until it goes up.
    const Step steps[] = {
        {mouseMotion(10, 10), "none"},                                   // hovering is no touch
        {mouseButton(SDL_MOUSEBUTTONDOWN, 240, 427), "began 0@160,285"}, // centre of the window
        {mouseMotion(0, 854), "moved 0@0,0"},                            // bottom-left corner
        {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), "none"},
        {finger(SDL_FINGERDOWN, 100, 1.0f, 0.0f), "began 1@320,569"}, // id 0 is the mouse's
        {mouseButton(SDL_MOUSEBUTTONUP, 480, 0), "ended 0@320,569"},
        {finger(SDL_FINGERDOWN, 200, 0.5f, 0.5f), "began 0@160,285"}, // smallest free id
        {finger(SDL_FINGERMOTION, 100, 0.25f, 0.75f), "moved 1@80,142"},
        {finger(SDL_FINGERUP, 200, 0.5f, 0.5f), "ended 0@160,285"},
        {finger(SDL_FINGERUP, 200, 0.5f, 0.5f), "none"},     // already up
        {finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f), "none"}, // never down
        {mouseMotion(100, 100), "none"},                     // button is up
        {finger(SDL_FINGERUP, 100, 0.0f, 1.0f), "ended 1@0,0"},
    };
    TouchMapper m = makeMapper();
    int index = 0;
    for (const Step& s : steps) {
        EXPECT_EQ(describe(m.map(s.event)), s.expected) << "step " << index;
        ++index;
    }
    EXPECT_EQ(m.activeCount(), 0u);
}

TEST(TouchMapperTest, MouseEventsMadeFromFingersAreIgnoredSoATapCountsOnce) {
    TouchMapper m = makeMapper();
    // The order matters: the made-up press and motion arrive while the finger is still down, and
    // the made-up release after it has gone up.
    const SDL_Event tap[] = {
        finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
        mouseButton(SDL_MOUSEBUTTONDOWN, 240, 427, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouseMotion(241, 428, SDL_TOUCH_MOUSEID),
        finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
        mouseButton(SDL_MOUSEBUTTONUP, 240, 427, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
    };
    int began = 0, ended = 0, other = 0;
    for (const SDL_Event& e : tap) {
        auto t = m.map(e);
        // No touch came of this event, as expected for the three mouse events in the list.
        if (!t) continue;
        if (t->phase == TouchPhase::Began)
            ++began;
        else if (t->phase == TouchPhase::Ended)
            ++ended;
        else
            ++other;
    }
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(other, 0);
}

TEST(TouchMapperTest, ResetForgetsTouchesDownAndBadGeometryIsIgnored) {
    TouchMapper m = makeMapper();
    m.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
    m.map(finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f));
    EXPECT_EQ(m.activeCount(), 2u);
    m.reset();
    EXPECT_EQ(m.activeCount(), 0u);
    // The finger and the mouse were both down before the reset, yet their later events give
    // nothing, since a new touch needs a new press.
    EXPECT_EQ(describe(m.map(finger(SDL_FINGERUP, 5, 0.1f, 0.1f))), "none");
    EXPECT_EQ(describe(m.map(mouseMotion(3, 3))), "none");
    // A minimised window reports 0 x 0: keep the last geometry.
    m.setGeometry({{0, 0}, {0, 0}, {}, 320});
    // 479 * 320 / 480 = 319.33, so the 480 wide geometry still applies. The zero size would have
    // left nothing to divide by.
    EXPECT_EQ(describe(m.map(mouseButton(SDL_MOUSEBUTTONDOWN, 479, 0))), "began 0@319,569");
}

// A landscape HiDPI window: 960 x 540 points, 1920 x 1080 pixels, the scene in the middle
// 810 pixels (320 x 426.67 units).
TEST(TouchMapperTest, OnlyThePictureTakesTouchesAndHeldOnesStayOnItsEdge) {
    TouchMapper m;
    // Mouse positions are in points and the picture's rectangle in pixels, two to a point. A press
    // at 480 is pixel 960, which is 405 into the picture, and 405 * 320 / 810 = 160 units.
    m.setGeometry({{960, 540}, {1920, 1080}, {555, 0, 810, 1080}, 320});
    // A press outside the picture starts nothing, even if the pointer then moves in. Once begun, a
    // touch is clamped: x = 50 is pixel 100, left of 555, so it reports 0. Finger 1 lands at 0.95
    // * 1920 = 1824, past the right edge at 1365.
    const std::pair<SDL_Event, const char*> steps[] = {
        {mouseButton(SDL_MOUSEBUTTONDOWN, 100, 270), "none"}, // left border
        {mouseMotion(480, 270), "none"},                      // that press never began
        {mouseButton(SDL_MOUSEBUTTONUP, 100, 270), "none"},
        {mouseButton(SDL_MOUSEBUTTONDOWN, 480, 270), "began 0@160,213"}, // centre
        {mouseMotion(50, 270), "moved 0@0,213"},                         // dragged out: on the edge
        {mouseButton(SDL_MOUSEBUTTONUP, 950, 0), "ended 0@320,427"},
        {finger(SDL_FINGERDOWN, 1, 0.95f, 0.5f), "none"}, // right border
        {finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f), "none"},
        {finger(SDL_FINGERDOWN, 2, 0.5f, 1.0f), "began 0@160,0"},
        {finger(SDL_FINGERUP, 1, 0.5f, 0.5f), "none"},
        {finger(SDL_FINGERUP, 2, 0.0f, 0.0f), "ended 0@0,427"},
    };
    int index = 0;
    for (const auto& [event, expected] : steps) EXPECT_EQ(describe(m.map(event)), expected) << "step " << index++;
    EXPECT_EQ(m.activeCount(), 0u);
}

} // namespace
