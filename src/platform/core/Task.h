#pragma once
// Tasks across frames ("timed sequences") as C++20 coroutines. A component starts one with
// StartCoroutine(SomeTask()); the coroutine suspends on the awaitables below and the engine
// resumes it at the right point of a later frame. A task stops with its component's object,
// or through StopCoroutine / StopAllCoroutines.
//
//   engine::Task Blink() {
//       co_await engine::WaitForSecondsRealtime(1.5f);   // goes on while time scale is 0
//       co_await engine::WaitForSeconds(1.0f);           // game time, frozen at time scale 0
//       co_await engine::NextFrame();
//       co_await engine::WaitForEndOfFrame();
//       auto done = [request] { return request->isDone(); };
//       co_await engine::WaitUntil(done);                  // see WaitUntil on naming it
//       co_await FadeOut();                                // a sub-task, run to its end
//   }

#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

// What a suspended task is waiting for; read by the scheduler.
struct WaitState {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;                 // game or real time at which the wait is over
    std::function<bool()> predicate;  // Kind::Until
    long long frame = 0;              // frame at which the wait began (never resumes in it)
};

class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // At its end a sub-task hands control straight back to the task awaiting it.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        WaitState wait;
        bool finished = false;
        Handle parent;  // the task awaiting this one, if it is a sub-task
        Handle child;   // the sub-task this one awaits, if any
        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    // `co_await SubTask();` runs the sub-task at once and continues when it has finished
    // (its waits are the scheduler's business like any other). Stopping the outer task
    // destroys the sub-task too.
    struct SubTaskAwaiter {
        Handle sub;
        SubTaskAwaiter(Handle h) : sub(h) {}
        SubTaskAwaiter(SubTaskAwaiter&& o) noexcept : sub(o.sub) { o.sub = nullptr; }
        SubTaskAwaiter(const SubTaskAwaiter&) = delete;
        SubTaskAwaiter& operator=(const SubTaskAwaiter&) = delete;
        SubTaskAwaiter& operator=(SubTaskAwaiter&&) = delete;
        ~SubTaskAwaiter() {
            if (sub)
                sub.destroy();
            sub = nullptr;
        }
        bool await_ready() const noexcept { return !sub; }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept {
            sub.promise().parent = outer;
            outer.promise().child = sub;
            return sub;
        }
        void await_resume() const noexcept {}
    };
    SubTaskAwaiter operator co_await() && noexcept { return SubTaskAwaiter(release()); }

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }
    explicit operator bool() const { return static_cast<bool>(handle_); }

  private:
    std::coroutine_handle<promise_type> handle_;
};

// Identifies a started task so it can be stopped; 0 is "none".
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TaskHandle&) const = default;
};

namespace detail {
struct WaitAwaitable {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) noexcept {
        h.promise().wait = std::move(state);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame's update pass.
detail::WaitAwaitable NextFrame();
// Resume once `seconds` of scaled game time have passed (never while time scale is 0).
detail::WaitAwaitable WaitForSeconds(float seconds);
// Resume once `seconds` of real (unscaled) time have passed.
detail::WaitAwaitable WaitForSecondsRealtime(float seconds);
// Resume at the end of the current frame, after rendering and the GUI pass.
detail::WaitAwaitable WaitForEndOfFrame();
// Resume on the first update pass at which `predicate` returns true.
// The type-erased form behind WaitUntil.
detail::WaitAwaitable MakeWaitUntil(std::function<bool()> predicate);

// Resume on the first update pass at which `predicate` returns true.
//
// Name a predicate that owns anything before awaiting it:
//     auto done = [request] { return request->isDone(); };
//     co_await WaitUntil(done);
// GCC 12 destroys a lambda written inside a co_await expression twice, which releases its
// captures (a shared_ptr, a string) twice. Predicates whose captures need no destructor
// (pointers, references, numbers) may be written in place.
template <class F>
detail::WaitAwaitable WaitUntil(F&& predicate) {
    static_assert(
        std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
        "name this predicate before co_await WaitUntil(...): GCC 12 destroys a "
        "temporary lambda in a co_await expression twice");
    return MakeWaitUntil(std::function<bool()>(std::forward<F>(predicate)));
}

}  // namespace engine
