/*
 * Holds the parts of a component that reach into the engine's world: state changes are stored
 * first and then passed on, and coroutine calls go to the shared task scheduler.
 */
#include "platform/core/Component.h"

#include "platform/core/CoreInternal.h"
#include "platform/core/Transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
    // Normally the teardown stopped them already; this is the last line of defence.
    if (state_.taskCount > 0)
        detail::Core::world().tasks.StopAll(*this);
}

void Component::enabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    // Without an owner, or inside a batch, only the flag changes and no hooks are delivered from
    // here.
    if (gameObject_ && !detail::Core::inBatch())
        detail::Core::SyncComponent(*this);
}

void Component::physicsMask(unsigned mask) {
    physicsMask_ = mask;
    if (gameObject_)
        gameObject_->RefreshPhysicsListeners();
}

TaskHandle Component::StartCoroutine(Task task) {
    return detail::Core::world().tasks.Start(*this, std::move(task));
}

void Component::StopCoroutine(TaskHandle handle) {
    detail::Core::world().tasks.Stop(handle);
}

void Component::StopAllCoroutines() {
    // The count spares the scheduler call when nothing is running.
    if (state_.taskCount > 0)
        detail::Core::world().tasks.StopAll(*this);
}

}  // namespace engine
