/*
 * Keeps one ordered list of node entries and walks it once per frame, after the actions have run.
 * Unscheduling inside that walk only marks an entry, the queries skip marked entries, and the walk
 * ends by erasing them.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/scene/Node.h"

namespace eng {

Scheduler* Scheduler::getInstance() {
    static auto* instance = new Scheduler();
    return instance;
}

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || isScheduled(node)) return;
    _entries.push_back({node, false, false});
}

void Scheduler::unscheduleUpdate(Node* node) {
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        if (it->node != node || it->removed) continue;
        // Erasing here would shift later entries under the index loop in update(), skipping a node
        // and running past the end.
        if (_updating) {
            it->removed = true;
        } else {
            _entries.erase(it);
        }
        return;
    }
}

bool Scheduler::isScheduled(const Node* node) const {
    return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) { return e.node == node && !e.removed; });
}

void Scheduler::pauseTarget(Node* node) {
    for (Entry& e : _entries)
        if (e.node == node && !e.removed) e.paused = true;
}

void Scheduler::resumeTarget(Node* node) {
    for (Entry& e : _entries)
        if (e.node == node && !e.removed) e.paused = false;
}

size_t Scheduler::scheduledCount() const {
    return static_cast<size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.removed; }));
}

void Scheduler::update(float dt) {
    ActionManager::getInstance()->update(dt);
    _updating = true;
    // Nodes scheduled during the loop start next frame.
    const size_t count = _entries.size();
    // Indexing is needed because a node's update may schedule another, and push_back can move the
    // storage. A node unscheduled and scheduled again in this loop gets a new entry at the end,
    // beyond count.
    for (size_t i = 0; i < count; ++i) {
        if (_entries[i].removed || _entries[i].paused) continue;
        _entries[i].node->update(dt);
    }
    _updating = false;
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.removed; }),
                   _entries.end());
}

} // namespace eng
