// The action manager: per-target lists of running actions, stepped once per frame.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Assert.h"
#include "engine/nodes/Node.h"

namespace engine {

// One target and its actions. Slots keep their index for the whole of a step: additions go to the
// end and removals only leave a null, so update() can walk them while callbacks change the list.
struct ActionManager::TargetEntry {
    Node* target;                  // retained while the entry exists
    std::vector<Action*> actions;  // retained; null marks a slot emptied during a step
    bool paused;
    std::size_t stepCount = 0;  // the slots the current step advances; later ones wait a frame
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    for (const auto& entry : targets_) {
        if (entry->target == target) return entry.get();
    }
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    QZ_ASSERT(action != nullptr, "addAction: action is null");
    QZ_ASSERT(target != nullptr, "addAction: target is null");
    QZ_ASSERT(!action->isRunning(), "addAction: the action is already running");
    TargetEntry* entry = find(target);
    if (!entry) {
        target->retain();
        // This is the one place where the paused argument is used; an entry that already exists
        // keeps its own flag.
        targets_.push_back(std::make_unique<TargetEntry>(TargetEntry{target, {}, paused}));
        entry = targets_.back().get();
    }
    action->retain();
    // During a step the new slot lies beyond those counted: with two slots counted it gets index
    // 2, and the loop in update() stops before it.
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// The slot is emptied before stop() runs, so a lookup made from there no longer finds the action.
// Its reference moves to detached_ instead of being dropped, which keeps the object alive when the
// removal comes from inside its own step().
void ActionManager::detach(TargetEntry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions[index] = nullptr;
    action->stop();
    detached_.push_back(action);
}

void ActionManager::sweep() {
    if (updating_) return;
    // Copied out and cleared before anything is released, so that a nested sweep set off by a
    // release cannot release the same action a second time.
    std::vector<Ref*> releases(detached_.begin(), detached_.end());
    detached_.clear();
    for (auto& entry : targets_) {
        auto& actions = entry->actions;
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        // Gives back the single reference addAction took when it created the entry, however many
        // actions the target has run since.
        if (actions.empty()) releases.push_back(entry->target);
    }
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const std::unique_ptr<TargetEntry>& e) { return e->actions.empty(); }),
                   targets_.end());
    // Last, as releasing may free nodes whose clean-up calls back into this manager.
    for (Ref* object : releases) object->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->isRunning()) return;
    TargetEntry* entry = find(action->target());
    if (!entry) return;
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;  // a part of a sequence or spawn, which owns it
    detach(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    QZ_ASSERT(tag != Action::kInvalidTag, "removeActionByTag: invalid tag");
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->tag() == tag) {
            detach(*entry, i);
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    QZ_ASSERT(tag != Action::kInvalidTag, "removeAllActionsByTag: invalid tag");
    TargetEntry* entry = find(target);
    if (!entry) return;
    // Indices hold throughout this loop because detach() does not shrink the vector; that is left
    // to sweep().
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->tag() == tag) detach(*entry, i);
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]) detach(*entry, i);
    }
    sweep();
}

void ActionManager::removeAllActions() {
    for (auto& entry : targets_) {
        for (std::size_t i = 0; i < entry->actions.size(); ++i) {
            if (entry->actions[i]) detach(*entry, i);
        }
    }
    sweep();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    QZ_ASSERT(tag != Action::kInvalidTag, "getActionByTag: invalid tag");
    const TargetEntry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->tag() == tag) return action;
    }
    return nullptr;
}

// Skips emptied slots, so an action removed earlier in the current step is no longer counted.
std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

// Has no effect on a target without an entry, as the flag is stored there and nowhere else.
void ActionManager::pauseTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = find(target)) entry->paused = false;
}

void ActionManager::update(float dt) {
    QZ_ASSERT(!updating_, "ActionManager::update re-entered");
    updating_ = true;
    // Counted for all targets before the first action is stepped. Were it done on reaching each
    // target, an action that the first target's callback adds to the second would already advance
    // in this step.
    for (auto& entry : targets_) entry->stepCount = entry->actions.size();
    // Indices, not iterators: a step may add targets and actions, which grows these vectors.
    const std::size_t targetCount = targets_.size();
    for (std::size_t t = 0; t < targetCount; ++t) {
        // Refers to the entry on the heap, not to the pointer in targets_, so it stays valid when
        // a callback adds a target and the vector reallocates.
        TargetEntry& entry = *targets_[t];
        // A call may pause its own target (taking it out of the scene without clean-up).
        for (std::size_t i = 0; i < entry.stepCount && !entry.paused; ++i) {
            Action* action = entry.actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed this action itself. Its slot is then null, and a second
            // detach() would release it twice. If it was also run again, it sits in a new slot and
            // must not be stopped through this one.
            if (entry.actions[i] == action && action->isDone()) detach(entry, i);
        }
    }
    // Must come before sweep(), which returns at once while the flag is set.
    updating_ = false;
    sweep();
}

}  // namespace engine
