#pragma once
// The coroutine support header: <coroutine> where the standard library has it,
// else the older <experimental/coroutine> (the web toolchain's library), whose
// names are brought into std so the rest of the code reads the same.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
