/*
 * Runs actions grouped in one heap-allocated entry per target. Callbacks may add or remove actions
 * while update() steps them, so removal then leaves a null slot or a removed mark in the lists,
 * and update() sweeps these out after its loop. Lookups skip marked entries, so a target cleared
 * in mid-frame gets a fresh entry if it is given another action.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"

namespace eng {

ActionManager* ActionManager::getInstance() {
    // Never destroyed, like the other engine singletons: nodes may outlive static teardown.
    static auto* instance = new ActionManager();
    return instance;
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    for (Entry* e : _entries)
        if (e->target == target && !e->removed) return e;
    return nullptr;
}

// The paused argument counts only when a new entry is made; a target that already has one keeps
// its state. The reference taken here is given back on removal or completion.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry{target, {}, paused, false};
        _entries.push_back(entry);
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Removed actions are stopped at once and released; their slot is nulled while updating.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry* e : _entries) {
        auto it = std::find(e->actions.begin(), e->actions.end(), action);
        if (it == e->actions.end()) continue;
        *it = nullptr;
        // The slot is already null, so a call back into the manager from stop() cannot find the
        // action there again.
        action->stop();
        action->release();
        return;
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    std::vector<Action*> actions;
    // The list is taken out and the entry marked before any stop() runs, so calls made from stop()
    // no longer find this entry.
    actions.swap(entry->actions);
    entry->removed = true;
    for (Action* a : actions) {
        if (!a) continue;
        a->stop();
        a->release();
    }
    // While update() loops it still uses this entry's pointer, so deletion is left to its sweep.
    if (!_updating) {
        _entries.erase(std::find(_entries.begin(), _entries.end(), entry));
        delete entry;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (Action* a : entry->actions)
        if (a && a->getTag() == tag) {
            removeAction(a);
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* a : entry->actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Entries added during the loop (actions started by call-backs) wait for the next frame.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = _entries[i];
        if (e->removed || e->paused) continue;
        // Actions appended during the loop lie past n and wait for the next frame. Indexes, unlike
        // iterators, survive a reallocation of the vector.
        const size_t n = e->actions.size();
        for (size_t k = 0; k < n && !e->removed; ++k) {
            Action* a = e->actions[k];
            if (!a) continue;
            // The extra reference keeps the action alive until step() returns, even if it removes
            // itself.
            a->retain();
            a->step(dt);
            // The action may have been removed while stepping (its slot is then null).
            if (!e->removed && k < e->actions.size() && e->actions[k] == a && a->isDone()) {
                e->actions[k] = nullptr;
                a->stop();
                a->release();
            }
            a->release();
        }
    }
    _updating = false;
    for (auto it = _entries.begin(); it != _entries.end();) {
        Entry* e = *it;
        // Slots A, null, B become A, B. An entry left with no actions is deleted, and its paused
        // flag goes with it.
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
        if (e->removed || e->actions.empty()) {
            it = _entries.erase(it);
            delete e;
        } else {
            ++it;
        }
    }
}

} // namespace eng
