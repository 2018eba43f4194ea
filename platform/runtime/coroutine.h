// Timed sequences: C++20 coroutines started on a component.
//
//     Task LevelManager::DelayFailPadestrian() {
//         co_await WaitForSecondsRealtime(0.1f);
//         co_await WaitForSeconds(2.0f);   // held while the time scale is 0
//         ShowFailScreen();
//     }
//     StartCoroutine(DelayFailPadestrian());
//
// A sequence runs at once up to its first wait, then resumes in the frame's "timed sequences"
// stage once its wait is over. It ends when it returns, when its component stops it, and when
// the component's object is destroyed or deactivated (which covers scene changes). A sequence
// may await another Task; the inner one then runs as part of it.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/coro.h"
#include "platform/runtime/object.h"

namespace offramp {

class Component;

struct CoroutineState;

class Task {
   public:
    struct promise_type {
        coro::coroutine_handle<promise_type> continuation;
        CoroutineState* state = nullptr;

        Task get_return_object() {
            return Task(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        // A finished Task stays suspended at its end. The sequence awaiting it is resumed by
        // whoever resumed the Task (the scheduler, or the awaiting call itself), never from
        // inside the Task's own frame: the caller destroys the Task as it goes on, and a frame
        // must not be destroyed while it runs. No await returns a coroutine to jump to, so no
        // build needs guaranteed tail calls (which WebAssembly engines only recently learnt).
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type>) noexcept {}
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Task() = default;
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Task() { Reset(); }

    // Awaiting a Task runs it inside the awaiting sequence: at once, up to its first wait. If it
    // finishes without waiting, the caller goes straight on; otherwise the scheduler resumes
    // the caller once the Task has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(coro::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

   private:
    friend class CoroutineScheduler;
    explicit Task(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    coro::coroutine_handle<promise_type> handle_;
};

// What a suspended sequence waits for. Shared by a sequence and the Tasks it awaits.
struct CoroutineState {
    enum class Wait { None, ScaledTime, RealTime, Frame };
    Wait wait = Wait::None;
    double wakeAt = 0;                                // scaled or real time, by `wait`
    uint64_t afterFrame = 0;                          // resume in a frame later than this one
    coro::coroutine_handle<Task::promise_type> leaf;  // the innermost suspended coroutine
};

inline bool Task::await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
    CoroutineState* state = parent.promise().state;
    handle_.promise().state = state;
    handle_.promise().continuation = parent;
    if (state) state->leaf = handle_;
    handle_.resume();
    if (!handle_.done()) return true;
    if (state) state->leaf = parent;
    return false;
}

// Waits `seconds` of scaled time (held while the time scale is 0). At least one frame.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale. At least one frame.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits until the next frame's timed-sequence stage.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Identifies one running sequence so its component can stop it.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Runs every sequence of the engine. Owned by the engine; components reach it through
// StartCoroutine and friends.
class CoroutineScheduler {
   public:
    ~CoroutineScheduler();
    // Starts `task` for `owner` and runs it to its first wait.
    CoroutineHandle Start(Component* owner, Task task);
    void Stop(CoroutineHandle h);
    void StopAll(const Component* owner);
    // Stops every sequence of every component of the object (deactivation).
    void StopAllOfObject(ObjectId object);
    // Resumes every sequence whose wait is over; sequences started during this call wait for
    // the next one.
    void Tick(double scaledTime, double realTime, uint64_t frame);
    size_t RunningCount() const { return entries_.size(); }
    size_t RunningCount(const Component* owner) const;

   private:
    struct Entry {
        uint64_t id;
        ObjectId owner;
        ObjectId ownerObject;
        Task root;
        std::unique_ptr<CoroutineState> state;
        bool stopped = false;
    };
    void Resume(Entry& e);
    void Sweep();
    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int ticking_ = 0;
};

}  // namespace offramp
