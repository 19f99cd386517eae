#pragma once
// The kit's main-thread dispatcher. Any thread posts a job to the update, late-update or
// fixed-update list; each list has its own lock. On the main thread the dispatcher moves a
// list's jobs out under its lock and runs them outside it, in posting order; jobs posted while
// they run wait for the next pass.

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace QorinSDK::Tools {

class UnityThread : public engine::Component {
  public:
    using Action = std::function<void()>;

    // The live dispatcher: the recorded one, else one found in the scene, else a new hidden
    // object "MainThreadExecuter" kept across scene loads. Main thread only.
    static UnityThread* Instance();

    // Thread-safe. An empty action is an argument error naming "action".
    static void executeInUpdate(Action action);
    static void executeInLateUpdate(Action action);
    static void executeInFixedUpdate(Action action);
    // Starts the task on the dispatcher's own component during the next update.
    static void executeCoroutine(std::function<engine::Task()> action);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Drops every queued job and forgets the instance (tests, engine reset).
    static void ResetForTests();

    struct Queue {
        std::mutex lock;
        std::vector<Action> actions;
        // Read without the lock first: a pass over an empty list takes no lock.
        std::atomic<bool> noActionQueueToExecute{true};
    };
    static Queue actionQueuesUpdateFunc, actionQueuesLateUpdateFunc, actionQueuesFixedUpdateFunc;

  private:
    static void Post(Queue& queue, Action action);
    static void Run(Queue& queue, std::vector<Action>& copy);

    static engine::Ref<UnityThread> instance;
    std::vector<Action> actionCopiedQueueUpdateFunc, actionCopiedQueueLateUpdateFunc,
        actionCopiedQueueFixedUpdateFunc;
};

}  // namespace QorinSDK::Tools
