// Runs, once a frame, the actions (first) and then the per-frame updates of nodes in the order
// they were scheduled. Holds no references: a node unschedules itself when cleaned up.
#pragma once
#include <cstddef>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    static Scheduler* getInstance();
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    bool isScheduled(const Node* node) const;
    // Paused nodes keep their place in the order but are not updated.
    void pauseTarget(Node* node);
    void resumeTarget(Node* node);
    void update(float dt);
    size_t scheduledCount() const;

private:
    struct Entry {
        Node* node;
        bool paused;
        bool removed;
    };
    std::vector<Entry> _entries;
    bool _updating = false;
};

} // namespace eng
