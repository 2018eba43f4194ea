// Timed sequences (coroutine.h): the scheduler that resumes each waiting sequence when its wait is
// over.
#include "platform/runtime/coroutine.h"

#include <algorithm>

#include "platform/runtime/component.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

namespace {
// Frame times are sums of deltas; a wait of 0.25 s must end on the 15th frame of 1/60 s even
// though fifteen sixtieths add up to a hair under 0.25 in binary.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void WaitForSeconds::await_suspend(coro::coroutine_handle<Task::promise_type> h) const {
    CoroutineState* s = h.promise().state;
    const FrameClock& c = Engine::Current().clock();
    s->wait = CoroutineState::Wait::ScaledTime;
    s->wakeAt = c.time + seconds;
    s->afterFrame = c.frameCount;
    s->leaf = h;
}

void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<Task::promise_type> h) const {
    CoroutineState* s = h.promise().state;
    const FrameClock& c = Engine::Current().clock();
    s->wait = CoroutineState::Wait::RealTime;
    s->wakeAt = c.realtimeSinceStartup + seconds;
    s->afterFrame = c.frameCount;
    s->leaf = h;
}

void NextFrame::await_suspend(coro::coroutine_handle<Task::promise_type> h) const {
    CoroutineState* s = h.promise().state;
    s->wait = CoroutineState::Wait::Frame;
    s->afterFrame = Engine::Current().clock().frameCount;
    s->leaf = h;
}

CoroutineScheduler::~CoroutineScheduler() = default;

CoroutineHandle CoroutineScheduler::Start(Component* owner, Task task) {
    if (!task.Valid() || task.Done()) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner->id();
    e->ownerObject = owner->gameObject()->id();
    e->state = std::make_unique<CoroutineState>();
    e->root = std::move(task);
    e->root.handle_.promise().state = e->state.get();
    e->state->leaf = e->root.handle_;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    // Run to the first wait now, as a sequence started from a hook is expected to.
    Resume(*raw);
    CoroutineHandle h{raw->id};
    if (ticking_ == 0) Sweep();
    return h;
}

void CoroutineScheduler::Resume(Entry& e) {
    e.state->wait = CoroutineState::Wait::None;
    ++ticking_;
    e.state->leaf.resume();
    // A nested Task that finished hands back to the sequence that awaited it, from here rather
    // than from inside its own frame (the caller destroys it as it goes on).
    while (!e.stopped) {
        auto leaf = e.state->leaf;
        if (!leaf.done()) break;
        auto caller = leaf.promise().continuation;
        if (!caller) break;
        e.state->leaf = caller;
        caller.resume();
    }
    --ticking_;
}

void CoroutineScheduler::Stop(CoroutineHandle h) {
    for (auto& e : entries_)
        if (e->id == h.id) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

void CoroutineScheduler::StopAll(const Component* owner) {
    for (auto& e : entries_)
        if (e->owner == owner->id()) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

void CoroutineScheduler::StopAllOfObject(ObjectId object) {
    for (auto& e : entries_)
        if (e->ownerObject == object) e->stopped = true;
    if (ticking_ == 0) Sweep();
}

size_t CoroutineScheduler::RunningCount(const Component* owner) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e->stopped && e->owner == owner->id() && !e->root.Done()) ++n;
    return n;
}

void CoroutineScheduler::Sweep() {
    // Frames are destroyed only here, never while one of them is running.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) {
                                      return e->stopped || e->root.Done() ||
                                             !Object::Resolve(e->owner);
                                  }),
                   entries_.end());
}

void CoroutineScheduler::Tick(double scaledTime, double realTime, uint64_t frame) {
    // Snapshot: sequences started while resuming wait for the next tick.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.root.Done()) continue;
        Object* owner = Object::Resolve(e.owner);
        if (!owner) {
            e.stopped = true;
            continue;
        }
        const CoroutineState& s = *e.state;
        if (frame <= s.afterFrame) continue;
        bool due = false;
        switch (s.wait) {
            case CoroutineState::Wait::ScaledTime:
                due = scaledTime + kTimeEpsilon >= s.wakeAt;
                break;
            case CoroutineState::Wait::RealTime:
                due = realTime + kTimeEpsilon >= s.wakeAt;
                break;
            case CoroutineState::Wait::Frame:
                due = true;
                break;
            case CoroutineState::Wait::None:
                due = false;
                break;
        }
        if (due) Resume(e);
    }
    Sweep();
}

}  // namespace offramp
