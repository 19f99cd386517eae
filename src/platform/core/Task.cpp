/*
 * Runs coroutine tasks across frames. Starting a task takes over its coroutine frame, records it
 * as an entry and runs it at once up to its first wait. Two passes, update and end of frame, then
 * look at the wait of the innermost sub-task of each entry and resume those that are due. A task
 * that ends or is stopped is marked dead first, and its entry is erased only when no resume is in
 * progress, because running code still holds indices into the list.
 */
#include "platform/core/Task.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/CoreInternal.h"
#include "platform/core/Log.h"

namespace engine {

// Rethrows the current exception to learn its type, then swallows it. The coroutine still goes on
// to its final suspend, so a task awaiting this one continues as if the sub-task had ended
// normally.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Task failed: ") + e.what());
    } catch (...) {
        Log::Error("Task failed with an unknown exception");
    }
}

// The returned handle is what runs next. A sub-task passes control to its parent within the same
// resume; a top-level task returns to Resume, which sees `finished` and frees the frame.
std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    promise.finished = true;
    if (Handle parent = promise.parent) {
        parent.promise().child = nullptr;  // the awaiter in the parent's frame frees this one
        return parent;
    }
    return std::noop_coroutine();
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (handle_)
            handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Task::~Task() {
    if (handle_)
        handle_.destroy();
    handle_ = nullptr;
}

namespace {
// Stamps the wait with the current frame. A wait made in frame 10 is skipped by the update pass
// until the count reaches 11, even if its time is already up.
detail::WaitAwaitable Make(WaitState::Kind kind, double until) {
    detail::WaitAwaitable a;
    a.state.kind = kind;
    a.state.until = until;
    a.state.frame = detail::clock().frameCount;
    return a;
}
}  // namespace

detail::WaitAwaitable NextFrame() {
    return Make(WaitState::Kind::NextFrame, 0);
}
// The end time is fixed when the awaitable is made: 1.5 seconds requested at game time 12 gives
// 13.5. Zero or negative seconds still wait for a later frame.
detail::WaitAwaitable WaitForSeconds(float seconds) {
    return Make(WaitState::Kind::GameSeconds, detail::clock().time + seconds);
}
detail::WaitAwaitable WaitForSecondsRealtime(float seconds) {
    return Make(WaitState::Kind::RealSeconds, detail::clock().unscaledTime + seconds);
}
detail::WaitAwaitable WaitForEndOfFrame() {
    return Make(WaitState::Kind::EndOfFrame, 0);
}
detail::WaitAwaitable MakeWaitUntil(std::function<bool()> predicate) {
    auto a = Make(WaitState::Kind::Until, 0);
    a.state.predicate = std::move(predicate);
    return a;
}

namespace detail {

// Sums of frame times carry rounding error; a wait is over when within this of its end.
constexpr double kTimeSlack = 1e-6;

TaskScheduler::TaskScheduler() {
    entries_.reserve(64);
}

// Takes ownership of the frame on every path. The first stretch of the task runs before this
// returns, so the handle may name a task that has already ended; stopping it then does nothing.
TaskHandle TaskScheduler::Start(Component& owner, Task task) {
    auto handle = task.release();
    if (!handle)
        return {};
    if (!owner.gameObject().activeInHierarchy() || owner.state().destroyRequested) {
        Log::Warning("Task not started: object '" + owner.gameObject().name() +
                     "' is inactive or being destroyed");
        // The task was released from its Task object, so nobody else would free it. Its body has
        // not begun, as tasks start suspended.
        handle.destroy();
        return {};
    }
    Entry e;
    e.id = nextId_++;
    e.handle = handle;
    e.owner = &owner;
    entries_.push_back(e);
    ++owner.state().taskCount;
    TaskHandle result{e.id};
    Resume(entries_.size() - 1);
    return result;
}

namespace {
// The task that is actually suspended: the innermost sub-task of a chain.
Task::Handle Innermost(Task::Handle h) {
    // With A awaiting B awaiting C, only C may be resumed. When C ends, its final awaiter clears
    // B's `child`, so the next search stops at B.
    while (h.promise().child)
        h = h.promise().child;
    return h;
}
}  // namespace

void TaskScheduler::Resume(std::size_t index) {
    // While this is set, Kill only marks the entry dead: destroying a coroutine that is running is
    // undefined behaviour.
    entries_[index].resuming = true;
    auto handle = entries_[index].handle;
    ++depth_;
    Innermost(handle).resume();
    --depth_;
    Entry& e = entries_[index];  // the vector may have grown meanwhile
    // Must be cleared before Kill below, which otherwise would leave the finished frame
    // undestroyed.
    e.resuming = false;
    if (e.dead) {
        // Stopped while it ran; its frame could only be freed now.
        e.handle.destroy();
        e.handle = nullptr;
    } else if (e.handle.promise().finished) {
        Kill(index);
    }
}

// Ends a task once; repeated calls return early, so the owner's count drops only once. Destroying
// the outer frame also destroys the sub-tasks held by its awaiters.
void TaskScheduler::Kill(std::size_t index) {
    Entry& e = entries_[index];
    if (e.dead)
        return;
    e.dead = true;
    if (e.owner)
        --e.owner->state().taskCount;
    e.owner = nullptr;
    if (!e.resuming) {
        // The entry is emptied before the destroy and not touched after it, since destructors may
        // call back into the scheduler and move the entries.
        auto h = e.handle;
        e.handle = nullptr;
        h.destroy();  // may run destructors of the task's locals
    }
}

void TaskScheduler::Stop(TaskHandle handle) {
    if (!handle)
        return;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == handle.id && !entries_[i].dead) {
            Kill(i);
            return;
        }
}

// Stops scanning once the owner's count reaches zero. A task that stops itself this way runs on to
// its next suspension, where Resume frees it.
void TaskScheduler::StopAll(Component& owner) {
    for (std::size_t i = 0; i < entries_.size() && owner.state().taskCount > 0; ++i)
        if (entries_[i].owner == &owner && !entries_[i].dead)
            Kill(i);
}

void TaskScheduler::ResumeUpdatePhase() {
    const TimeState& t = clock();
    const std::size_t n = entries_.size();  // tasks started during the pass wait a frame
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        // `dead` is tested first because Kill clears the owner pointer.
        if (e.dead || e.resuming || e.owner->state().destroyRequested)
            continue;
        const WaitState& w = Innermost(e.handle).promise().wait;
        if (w.frame >= t.frameCount)
            continue;
        bool ready = false;
        switch (w.kind) {
            case WaitState::Kind::NextFrame:
                ready = true;
                break;
            case WaitState::Kind::GameSeconds:
                ready = t.time + kTimeSlack >= w.until;
                break;
            case WaitState::Kind::RealSeconds:
                ready = t.unscaledTime + kTimeSlack >= w.until;
                break;
            case WaitState::Kind::Until:
                // An empty predicate counts as fulfilled. The call may start tasks and reallocate
                // the list, so the entry is looked up by index again afterwards.
                ready = !w.predicate || w.predicate();
                break;
            case WaitState::Kind::EndOfFrame:
                break;
        }
        // The predicate may have stopped this very task.
        if (ready && !entries_[i].dead)
            Resume(i);
    }
    Compact();
}

void TaskScheduler::ResumeEndOfFramePhase() {
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead || e.resuming || e.owner->state().destroyRequested)
            continue;
        // No frame test here: a wait begun earlier in this frame ends in this very pass.
        if (Innermost(e.handle).promise().wait.kind == WaitState::Kind::EndOfFrame)
            Resume(i);
    }
    Compact();
}

void TaskScheduler::Compact() {
    if (depth_ > 0)
        return;
    // A dead entry that still has a handle is being resumed, so it stays until Resume has freed
    // the frame.
    std::erase_if(entries_, [](const Entry& e) { return e.dead && !e.handle; });
}

void TaskScheduler::Clear() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        Kill(i);
    Compact();
}

// Counts live entries, as dead ones can linger until the next Compact.
std::size_t TaskScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

}  // namespace detail
}  // namespace engine
