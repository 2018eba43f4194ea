// Hands work from SDK threads (and from SDK calls made inside game code) to the main thread.
//
// Game code is written without locks: everything it touches runs on the main thread, between
// engine calls. Services therefore never call game code directly; they Post() a callback, and
// the runtime drains the queue once per frame, right after a pending scene load and before input
// (see the frame order in platform/runtime). A callback posted while the queue drains runs at
// the next drain, so a callback that posts again cannot starve the frame.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace offramp {

class MainThreadQueue {
   public:
    // Queues `callback` to run on the main thread at the next Drain(). Safe from any thread.
    void Post(std::function<void()> callback);
    // Runs, in posting order, every callback queued before this call; returns how many ran.
    // Main thread only.
    size_t Drain();
    // Callbacks waiting for the next Drain(). Safe from any thread.
    size_t Pending() const;
    // Drops every waiting callback without running it (tests, and shutdown after the game
    // objects the callbacks would reach are gone).
    void Clear();

    // The queue the runtime drains every frame.
    static MainThreadQueue& Instance();

   private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace offramp
