// Which groups of files are still on their way. The web page downloads only what the splash
// draws before the first frame and brings the rest of the art class and the sounds while the
// logo shows; a desktop or headless run has every file from the start, so there nothing is ever
// late. The runtime says what it expects and when it has arrived; the game asks before it reads
// such a file, or leaves work to run on the arrival. Main thread only; owns the waiting work.
#pragma once
#include <functional>

namespace eng {

class LateFiles {
public:
    enum Group { ART, SOUNDS, GROUPS };
    // A group is there unless the runtime said it comes later and it has not come yet.
    static bool hasArrived(Group group);
    static void expect(Group group);
    // The group's files are readable now: runs what waits for it, in the order it was left.
    static void arrive(Group group);
    // Runs `work` at once when the group is there, otherwise on its arrival.
    static void whenArrived(Group group, std::function<void()> work);
    // Every group there and nothing waiting (a new run, a test).
    static void reset();
};

} // namespace eng
