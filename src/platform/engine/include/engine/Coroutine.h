// The coroutine library types the sequences use. The standard header where the library has it; the
// emscripten build's libc++ 13 still ships them as <experimental/coroutine>, which its clang accepts for
// C++20 coroutines all the same.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace purrfall::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace purrfall::coro
#else
#include <experimental/coroutine>
namespace purrfall::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace purrfall::coro
#endif
