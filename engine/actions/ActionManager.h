// The action manager: steps every running action once per frame (it is scheduled on the scheduler
// at system priority, so actions move before game updates run). A target with running actions is
// retained until its last action finishes or is removed (one reference per target, however many
// actions it runs); each action is retained while it runs.
//
// Each step advances the actions that were running when the step began, target by target in the
// order the targets first got an action, and each target's actions in the order they were run.
// Actions run during a step first advance in the next one. Actions and targets may be removed from
// inside a step (a call that stops its node's actions or removes the node): a removed action is
// stopped at once and never stepped again, and nothing is freed before the step ends. An action
// that finishes is stopped and removed right after its step.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` now. `paused` applies when the target has no running actions
    // yet; otherwise the target keeps its current paused state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first of the target's actions with `tag`, in the order they were run.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    // A paused target keeps its actions, which stand still until it is resumed.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct TargetEntry;
    TargetEntry* find(const Node* target) const;
    // Stops the action in `entry`'s slot `index` and empties the slot; the reference is dropped
    // by the next sweep.
    void detach(TargetEntry& entry, std::size_t index);
    // Drops emptied slots and entries and releases what they held. Deferred while a step runs,
    // so nothing an action or its target's callbacks are using is freed under them.
    void sweep();

    std::vector<std::unique_ptr<TargetEntry>> targets_;  // in the order targets first got an action
    std::vector<Action*> detached_;
    bool updating_ = false;
};

}  // namespace engine
