/*
 * Keeps an expected flag and a queue of callbacks for each group. expect() raises the flag,
 * whenArrived() queues work while it is up, and arrive() lowers it and runs the queue.
 */
#include "engine/platform/LateFiles.h"

#include <array>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct State {
    bool expected = false;
    std::vector<std::function<void()>> waiting;
};

std::array<State, LateFiles::GROUPS>& groups() {
    static std::array<State, LateFiles::GROUPS> state;
    return state;
}

} // namespace

bool LateFiles::hasArrived(Group group) { return !groups()[group].expected; }

void LateFiles::expect(Group group) { groups()[group].expected = true; }

void LateFiles::arrive(Group group) {
    State& state = groups()[group];
    state.expected = false;
    // Work may leave more work for this group; it runs at once, the group being there.
    std::vector<std::function<void()>> waiting;
    // The queue is emptied before anything runs, so work that calls expect() and whenArrived()
    // again adds to the next arrival's queue instead of the vector being looped over.
    waiting.swap(state.waiting);
    for (auto& work : waiting) work();
}

void LateFiles::whenArrived(Group group, std::function<void()> work) {
    if (hasArrived(group)) {
        work();
        return;
    }
    groups()[group].waiting.push_back(std::move(work));
}

// Work still waiting is dropped without being run.
void LateFiles::reset() {
    for (State& state : groups()) state = State{};
}

} // namespace eng
