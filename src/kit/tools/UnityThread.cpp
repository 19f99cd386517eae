/*
 * Carries jobs from other threads to the main thread through three static queues, one for each
 * update phase. The execute functions add a job with Post, and the matching engine callback
 * empties that queue with Run. Because the queues are static, jobs can be posted before a
 * dispatcher object exists, but they run only once one is being updated.
 */
#include "kit/tools/UnityThread.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace QorinSDK::Tools {

UnityThread::Queue UnityThread::actionQueuesUpdateFunc;
UnityThread::Queue UnityThread::actionQueuesLateUpdateFunc;
UnityThread::Queue UnityThread::actionQueuesFixedUpdateFunc;
engine::Ref<UnityThread> UnityThread::instance;

UnityThread* UnityThread::Instance() {
    if (auto* live = instance.get())
        return live;
    if (auto* found = engine::FindObjectOfType<UnityThread>(true)) {
        instance = found;
        return found;
    }
    auto* go = engine::GameObject::Create("MainThreadExecuter");
    engine::DontDestroyOnLoad(go);
    auto* created = go->AddComponent<UnityThread>();
    instance = created;
    return created;
}

void UnityThread::Awake() {
    // The first component to wake is recorded; a later one doesn't replace it.
    if (!instance)
        instance = this;
}

void UnityThread::OnDestroy() {
    // Only the recorded component clears the reference, so destroying a duplicate leaves the live
    // one in place.
    if (instance.get() == this)
        instance.reset();
}

// An empty action is refused here, on the poster's own thread, instead of failing later inside
// Run.
void UnityThread::Post(Queue& queue, Action action) {
    if (!action)
        throw std::invalid_argument("action");
    std::lock_guard guard(queue.lock);
    queue.actions.push_back(std::move(action));
    // Changed under the same lock as the list, so the flag and the list agree for whoever holds
    // the lock.
    queue.noActionQueueToExecute = false;
}

void UnityThread::executeInUpdate(Action action) {
    Post(actionQueuesUpdateFunc, std::move(action));
}
void UnityThread::executeInLateUpdate(Action action) {
    Post(actionQueuesLateUpdateFunc, std::move(action));
}
void UnityThread::executeInFixedUpdate(Action action) {
    Post(actionQueuesFixedUpdateFunc, std::move(action));
}

void UnityThread::executeCoroutine(std::function<engine::Task()> action) {
    if (!action)
        throw std::invalid_argument("action");
    // The function that makes the task is itself called on the main thread, not by the poster.
    executeInUpdate([action = std::move(action)] {
        if (auto* self = Instance())
            self->StartCoroutine(action());
    });
}

void UnityThread::Run(Queue& queue, std::vector<Action>& copy) {
    // A job posted while this reads is seen under the lock now or on the next pass.
    if (queue.noActionQueueToExecute.load(std::memory_order_acquire))
        return;
    {
        std::lock_guard guard(queue.lock);
        if (queue.noActionQueueToExecute)
            return;
        copy.clear();
        // The swap keeps the lock short and hands the cleared vector's storage back to the queue
        // for reuse.
        copy.swap(queue.actions);
        queue.noActionQueueToExecute = true;
    }
    // Run without the lock, so a job may post to this same queue; the mutex isn't recursive, and
    // holding it here would deadlock.
    for (auto& action : copy)
        action();
    // Releases what the jobs captured now, not at the next pass that has work.
    copy.clear();
}

void UnityThread::Update() {
    Run(actionQueuesUpdateFunc, actionCopiedQueueUpdateFunc);
}
void UnityThread::LateUpdate() {
    Run(actionQueuesLateUpdateFunc, actionCopiedQueueLateUpdateFunc);
}
void UnityThread::FixedUpdate() {
    Run(actionQueuesFixedUpdateFunc, actionCopiedQueueFixedUpdateFunc);
}

void UnityThread::ResetForTests() {
    for (Queue* q :
         {&actionQueuesUpdateFunc, &actionQueuesLateUpdateFunc, &actionQueuesFixedUpdateFunc}) {
        std::lock_guard guard(q->lock);
        q->actions.clear();
        q->noActionQueueToExecute = true;
    }
    instance.reset();
}

}  // namespace QorinSDK::Tools
