// Keeps the running actions of every node, steps them once a frame and drops finished ones.
// Holds one reference to each running action; none to the nodes (they remove their actions
// when cleaned up). Safe against actions that stop others, or themselves, while stepping.
#pragma once
#include <cstddef>
#include <map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    static ActionManager* getInstance();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<Action*> actions;
        bool paused;
        bool removed;
    };
    Entry* find(const Node* target) const;
    std::vector<Entry*> _entries;
    Entry* _current = nullptr;
    bool _updating = false;
};

} // namespace eng
