// Internal to platform: the runtime's coroutine support includes it (runtime/coroutine.h).
//
// Picks the coroutine header the toolchain has. The web toolchain's C++ library only ships the
// pre-standard <experimental/coroutine>; everything else uses <coroutine>.
#pragma once

#if __has_include(<coroutine>) && !defined(__EMSCRIPTEN__)
#include <coroutine>
namespace offramp::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace offramp::coro
#else
#include <experimental/coroutine>
namespace offramp::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace offramp::coro
#endif
